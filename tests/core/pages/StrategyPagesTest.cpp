/*
 * Checks the strategy help pages against the program's resources. A table maps each page resource
 * to its heading and picture. LoadTextResource reads a page's raw HTML, and StrategyPageBody and
 * PreparePageBody cut that HTML down to the inside of its body, with the program path and picture
 * addresses filled in. The two page templates are checked as well. Every lookup with a resource
 * number that has no page returns an empty result.
 */
#include "core/pages/PageResources.h"
#include "core/pages/StrategyPages.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace PageResources;
using namespace StrategyPages;

namespace {

// Converts to std::string so gtest prints the text itself when an expectation fails.
std::string S(const QString& s) {
    return s.toStdString();
}

// Program path given wherever a page's {EXENAME} is replaced; the last PreparePageBody case
// expects this exact text in its output.
const QString kProgram = QStringLiteral("/opt/lexo/bin/lexo-workbench");

} // namespace

// Pages 139 to 144 each have a picture; 138 and 145 lie just outside that range and must have no
// row.
TEST(StrategyPagesTest, PagesAreFoundByTheirResource) {
    const struct {
        int page;
        int picture;
    } cases[] = {
        {139, 252}, {140, 251}, {141, 253}, {142, 254}, {143, 255}, {144, 256}, {138, 0}, {145, 0},
    };
    for (const auto& c : cases) {
        // A null row counts as picture 0 and as its own resource, which is what the two
        // out-of-range cases expect.
        const StrategyPageRow* row = FindPageByResource(c.page);
        EXPECT_EQ(row ? row->picture : 0, c.picture) << c.page;
        EXPECT_EQ(row ? row->resource : c.page, c.page);
    }
    // The first page shown must be one of the table's pages.
    EXPECT_EQ(kInitialPage, 139);
}

// Every page loads, shows its heading and its own picture from the program's
// resources, and keeps the row layout: a margin column and a data column per
// row.
TEST(StrategyPagesTest, EveryPageLoadsWithItsHeadingAndPicture) {
    for (const StrategyPageRow& row : StrategyPageTable) {
        SCOPED_TRACE(row.resource);
        QString text;
        const qsizetype size = LoadTextResource(row.resource, text);
        EXPECT_GT(size, 0);
        EXPECT_TRUE(text.startsWith(u'<') && text.endsWith(u'>'));

        // The body must lose its <body> tag and have every {EXENAME} replaced, so no placeholder
        // reaches the view.
        const QString body = StrategyPageBody(row.resource, kProgram);
        EXPECT_FALSE(body.contains(QStringLiteral("<body"), Qt::CaseInsensitive));
        EXPECT_FALSE(body.contains(QStringLiteral("{EXENAME}")));
        EXPECT_TRUE(body.contains(QStringLiteral("<h1>") + row.heading.toString() + QStringLiteral("</h1>")))
            << S(row.heading.toString());

        // For picture 252 the page refers to "qrc:/IMAGE/252.svg". mid(3) drops "qrc" and leaves
        // ":/IMAGE/252.svg", the resource path that QFile opens.
        const QString picture = QStringLiteral("qrc:/IMAGE/%1.svg").arg(row.picture);
        EXPECT_TRUE(body.contains(QStringLiteral("src=\"") + picture + u'"')) << S(body.left(400));
        EXPECT_EQ(S(PictureResourcePath(row.picture)), S(picture.mid(3)));
        QFile image(PictureResourcePath(row.picture));
        ASSERT_TRUE(image.open(QIODevice::ReadOnly));
        const QByteArray svg = image.readAll();
        // Each picture declares a 180 by 180 size in its SVG attributes.
        EXPECT_TRUE(svg.contains("width=\"180\"") && svg.contains("height=\"180\""));

        // Every image the page shows is one of the program's pictures.
        const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""));
        for (auto it = src.globalMatch(body); it.hasNext();) {
            const QString address = it.next().captured(1);
            // Each src address has its "qrc" scheme dropped in the same way, so every picture a
            // page refers to must exist as a resource.
            EXPECT_TRUE(QFile::exists(address.mid(3))) << S(address);
        }

        // Each row needs one margin column, one data column and one clearing div. Open and closed
        // divs must balance, so a page cut at the wrong place shows up here.
        const qsizetype rows = body.count(QStringLiteral("<div class=\"row\">"));
        EXPECT_GE(rows, 3);
        EXPECT_EQ(body.count(QStringLiteral("<div class=\"column marginbox\">")), rows);
        EXPECT_EQ(body.count(QStringLiteral("<div class=\"column databox\">")), rows);
        EXPECT_EQ(body.count(QStringLiteral("<div class=\"clear\"></div>")), rows);
        EXPECT_EQ(body.count(QStringLiteral("<div")), body.count(QStringLiteral("</div>")));
    }
}

TEST(StrategyPagesTest, WebPageStrategyHasItsFourSteps) {
    // Page 143 must name Step-1 to Step-4 in its text.
    const QString body = StrategyPageBody(143, kProgram);
    for (int step = 1; step <= 4; ++step)
        EXPECT_TRUE(body.contains(QStringLiteral("Step-%1").arg(step))) << step;
}

// Each template holds only an empty paragraph in its body. Its URL lies under qrc:/pages/, and
// mid(3) turns that URL into the file's resource path.
TEST(StrategyPagesTest, TemplatesLoadWithAnEmptyBody) {
    const struct {
        int resource;
        const char* title;
    } cases[] = {{kStrategyTemplate, "<title>VUD Idozivod</title>"},
                 {kTrendsTemplate, "<title>Lexo Workbench</title>"}};
    for (const auto& c : cases) {
        QString text;
        EXPECT_GT(LoadTextResource(c.resource, text), 0);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title)));
        EXPECT_TRUE(text.contains(QStringLiteral("<body>\n<p></p>\n</body>")));
        EXPECT_TRUE(PageResourceUrl(c.resource).startsWith(QStringLiteral("qrc:/pages/")));
        EXPECT_TRUE(QFile::exists(PageResourceUrl(c.resource).mid(3)));
    }
    QString trends;
    LoadTextResource(kTrendsTemplate, trends);
    // The trends template must keep its language, charset and compatibility meta values.
    for (const char* meta :
         {"content=\"en\"", "content=\"text/html; charset=utf-8\"", "content=\"IE=EmulateIE9\""})
        EXPECT_TRUE(trends.contains(QString::fromUtf8(meta))) << meta;
}

TEST(StrategyPagesTest, MissingPagesAreEmpty) {
    // None of these numbers has a page. Loading must clear the "old" text rather than leave it,
    // and every other lookup returns empty.
    for (int resource : {0, 137, 145, 178, 180, -1}) {
        QString text = QStringLiteral("old");
        EXPECT_EQ(LoadTextResource(resource, text), 0) << resource;
        EXPECT_TRUE(text.isEmpty());
        EXPECT_TRUE(StrategyPageBody(resource, kProgram).isEmpty());
        EXPECT_TRUE(PageResourceUrl(resource).isEmpty());
    }
    // 250 and 257 lie just outside the pictures 251 to 256 that the table uses.
    EXPECT_TRUE(PictureResourcePath(250).isEmpty());
    EXPECT_TRUE(PictureResourcePath(257).isEmpty());
}

TEST(StrategyPagesTest, PreparePageBody) {
    const struct {
        const char* html;
        const char* body;
    } cases[] = {
        {"<html><body><p>&quot;a&quot; &amp; b</p></body><p>after</p></html>", "<p>\"a\" & b</p>"},
        {"<HTML><BODY>x</BODY></HTML>", "x"},
        {"<p>no body &quot;markers&quot;</p>", "<p>no body &quot;markers&quot;</p>"},
        {"<body>only the opening", "<body>only the opening"},
        {"</body>x<body>", "</body>x<body>"},
        {"<body><img src=\"res://{EXENAME}/IMAGE/252.svg\"> {EXENAME}</body>",
         "<img src=\"qrc:/IMAGE/252.svg\"> /opt/lexo/bin/lexo-workbench"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(PreparePageBody(QString::fromUtf8(c.html), kProgram)), c.body) << c.html;
}
