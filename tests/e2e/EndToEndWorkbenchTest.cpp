// The workbench driven through real input under its own X server: the main
// flows a user takes, from the first key press to what lands in files and on
// the local web server.
#include "WorkbenchDriver.h"

#include "CliRunner.h"
#include "core/research/ResearchFixtureSite.h"
#include "gui/command/CommandIds.h"
#include "support/CFixtureWebServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

QString CellsOf(const QJsonObject& row) {
    QStringList cells;
    for (const QJsonValue& c : row.value("cells").toArray())
        cells << c.toString();
    return cells.join(QLatin1Char('|'));
}

// The texts of a column in the rows a list view shows.
QStringList Column(const QJsonObject& view, int column) {
    QStringList texts;
    for (const QJsonValue& row : view.value("rows").toArray())
        texts << row.toObject().value("cells").toArray().at(column).toString();
    return texts;
}

class WorkbenchE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.StartDisplay()) << driver.Error().toStdString();
        dataDir = QDir(home.Path()).filePath(QStringLiteral("data/Lexo Workbench"));
        QDir().mkpath(dataDir);
    }
    void TearDown() override {
        // A failed case leaves a picture of the screen to look at.
        if (HasFailure()) {
            const QString shot = QDir::temp().filePath(
                QStringLiteral("lexo-e2e-%1.png")
                    .arg(QString::fromLatin1(
                        ::testing::UnitTest::GetInstance()->current_test_info()->name())));
            if (driver.Screenshot(shot))
                std::fprintf(stderr, "screen: %s\n", qPrintable(shot));
        }
        driver.Stop();
    }

    CliResult Lexo(const QStringList& args, const QByteArray& input = QByteArray()) {
        return RunLexo(home.Path(), args, input);
    }
    QString File(const QString& name) const { return QDir(home.Path()).filePath(name); }

    // The tab of the ribbon with that caption.
    bool ClickTab(const QString& caption) {
        const auto tabs = driver.Widget(QStringLiteral("ribbonTabs"));
        if (!tabs)
            return false;
        for (const QJsonValue& t : tabs->value("tabs").toArray())
            if (t.toObject().value("text").toString() == caption)
                return driver.ClickRect(t.toObject().value("rect").toObject());
        return false;
    }
    bool ClickControl(int id) {
        const auto control = driver.Widget(QStringLiteral("cmd%1").arg(id));
        return control && driver.ClickWidget(*control);
    }
    // The visible list view whose header has a column of that caption.
    std::optional<QJsonObject> ListWithColumn(const QString& caption) const {
        const auto header = driver.WidgetWhere([&](const QJsonObject& w) {
            if (w.value("class").toString() != QLatin1String("CXTHeaderCtrlEx"))
                return false;
            for (const QJsonValue& s : w.value("sections").toArray())
                if (s.toObject().value("text").toString() == caption)
                    return true;
            return false;
        });
        if (!header)
            return std::nullopt;
        const QJsonObject hr = header->value("rect").toObject();
        // The view sits right under its header, as wide.
        return driver.WidgetWhere([&](const QJsonObject& w) {
            const QJsonObject r = w.value("rect").toObject();
            return w.contains("rowCount") &&
                   w.value("class").toString() != QLatin1String("CXTHeaderCtrlEx") &&
                   r.value("x").toInt() <= hr.value("x").toInt() &&
                   r.value("y").toInt() <= hr.value("y").toInt() &&
                   r.value("y").toInt() + r.value("h").toInt() >
                       hr.value("y").toInt() + hr.value("h").toInt();
        });
    }
    // The button of an open message box.
    std::optional<QJsonObject> MessageBoxButton() const {
        return driver.WidgetWhere([](const QJsonObject& w) {
            return w.value("windowClass").toString() == QLatin1String("QMessageBox") &&
                   w.value("class").toString() == QLatin1String("QPushButton");
        });
    }
    QString StatusText(const QString& name) const {
        const auto pane = driver.Widget(name);
        return pane ? pane->value("text").toString() : QString();
    }

    TestSupport::ScopedSettingsHome home; // the program's settings and data too
    CWorkbenchDriver driver;
    QString dataDir;
};

// Typing a base keyword into the research box and pressing Enter (then the
// keypad's Enter for another) looks both up on every source of the local
// server and shows their ideas.
TEST_F(WorkbenchE2E, ResearchBoxEnterLooksUpAndShowsIdeas) {
    CFixtureWebServer server;
    ResearchFixtureSite::PointServicesAt(server);
    ResearchFixtureSite::ServeSources(server, QStringLiteral("red shoes"), QStringLiteral("us"));
    ResearchFixtureSite::ServeSources(server, QStringLiteral("blue boots"), QStringLiteral("us"));
    ASSERT_TRUE(driver.Start()) << driver.Error().toStdString();

    ASSERT_TRUE(ClickControl(CommandIds::ResearchKeywordBox));
    ASSERT_TRUE(driver.Type(QStringLiteral("red shoes")));
    ASSERT_TRUE(driver.Key(QStringLiteral("Return")));

    // The news page of the keyword is asked for, and its headlines show.
    const QString news =
        ResearchFixtureSite::Target(server, BuildSourceRequestUrl(kSourceNews, QStringLiteral("us"),
                                                                  SearchTextOf(QStringLiteral("red shoes"))));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] { return server.RequestCount(news) > 0; }, 30000))
        << "no request reached the server";
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        const auto baseList = driver.WidgetWhere([](const QJsonObject& w) {
            return w.value("class").toString() == QLatin1String("CBaseKeywordList");
        });
        return baseList && Column(*baseList, 1).contains(QStringLiteral("red shoes"));
    })) << "the base keyword list has no row for the keyword";
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return driver
            .WidgetWhere([](const QJsonObject& w) {
                if (!w.contains("rows"))
                    return false;
                for (const QJsonValue& row : w.value("rows").toArray())
                    if (CellsOf(row.toObject()).contains(QLatin1String("Red shoes return")))
                        return true;
                return false;
            })
            .has_value();
    })) << "no news headline in the views";

    // The keypad's Enter does the same for another keyword.
    ASSERT_TRUE(ClickControl(CommandIds::ResearchKeywordBox));
    ASSERT_TRUE(driver.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(driver.Type(QStringLiteral("blue boots")));
    ASSERT_TRUE(driver.Key(QStringLiteral("KP_Enter")));
    const QString news2 = ResearchFixtureSite::Target(
        server,
        BuildSourceRequestUrl(kSourceNews, QStringLiteral("us"), SearchTextOf(QStringLiteral("blue boots"))));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] { return server.RequestCount(news2) > 0; }, 30000));
}

// "Settings..." opened with a click: the Google address typed into its
// field points the search engine at the local server, OK writes it where
// `lexo settings` reads it, and a research then asks the server.
TEST_F(WorkbenchE2E, SettingsDialogPointsAServiceAtTheServerAndResearchGoesThere) {
    CFixtureWebServer server;
    ResearchFixtureSite::PointServicesAt(server);
    ResearchFixtureSite::ServeSources(server, QStringLiteral("red shoes"), QStringLiteral("us"));
    // Google somewhere nothing answers, until the dialog says otherwise.
    ASSERT_EQ(Lexo({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Service Addresses"),
                    QStringLiteral("Google"), QStringLiteral("http://127.0.0.1:9")})
                  .exitCode,
              0);
    ASSERT_TRUE(driver.Start()) << driver.Error().toStdString();

    ASSERT_TRUE(ClickControl(CommandIds::AppSettings));
    std::optional<QJsonObject> google;
    ASSERT_TRUE(CWorkbenchDriver::WaitFor(
        [&] { return (google = driver.Widget(QStringLiteral("address:Google"))).has_value(); }))
        << "no settings dialog";
    EXPECT_EQ(google->value("text").toString(), "http://127.0.0.1:9");
    ASSERT_TRUE(driver.ClickWidget(*google));
    ASSERT_TRUE(driver.Key(QStringLiteral("ctrl+a")));
    const QString base = ResearchFixtureSite::Base(server);
    ASSERT_TRUE(driver.Type(base));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        const auto state = driver.Widget(QStringLiteral("state:Service Addresses/Google"));
        google = driver.Widget(QStringLiteral("address:Google"));
        return google && google->value("text").toString() == base && state &&
               state->value("text").toString().startsWith(QLatin1String("set"));
    })) << "the typed address is not shown as set";
    const auto ok = driver.WidgetWhere([](const QJsonObject& w) {
        return w.value("windowClass").toString() == QLatin1String("CSettingsDlg") &&
               w.value("class").toString() == QLatin1String("QPushButton") &&
               w.value("text").toString() == QLatin1String("OK");
    });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(driver.ClickWidget(*ok));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return Lexo({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Service Addresses"),
                     QStringLiteral("Google")})
                   .out.trimmed() == base;
    })) << "OK did not write the address";
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] { return !driver.Widget(QStringLiteral("address:Google")); }));

    ASSERT_TRUE(ClickControl(CommandIds::ResearchKeywordBox));
    ASSERT_TRUE(driver.Type(QStringLiteral("red shoes")));
    ASSERT_TRUE(driver.Key(QStringLiteral("Return")));
    const QString google100 = ResearchFixtureSite::Target(
        server, BuildGoogleSearchUrl(SearchTextOf(QStringLiteral("red shoes")), 100, QStringLiteral("us")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] { return server.RequestCount(google100) > 0; }, 30000))
        << "the research did not ask the server's search page";
}

// A list operation from the Workshop ribbon, the count on the status bar,
// the modified mark in the title, Ctrl+Z after the operation's message box,
// then Ctrl+S and a new start that shows the saved entries.
TEST_F(WorkbenchE2E, WorkshopOperationUndoSaveAndReopen) {
    const QString project = File(QStringLiteral("shoes.LXWB"));
    ASSERT_EQ(Lexo({QStringLiteral("project"), QStringLiteral("new"), project}).exitCode, 0);
    ASSERT_EQ(Lexo({QStringLiteral("list"), QStringLiteral("add"), project, QStringLiteral("0"),
                    QStringLiteral("-")},
                   "red shoes\nblue shoes\nred shoes\ngreen hat\n")
                  .exitCode,
              0);
    ASSERT_TRUE(driver.Start({project})) << driver.Error().toStdString();
    ASSERT_TRUE(ClickTab(QStringLiteral("Workshop")));
    ASSERT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return StatusText(QStringLiteral("listCountPane")).startsWith("4 entries");
    })) << StatusText(QStringLiteral("listCountPane")).toStdString();
    EXPECT_FALSE(driver.MainTitle().contains(QLatin1Char('*'))) << driver.MainTitle().toStdString();

    // Remove Duplicates: its message box, closed with a click on OK.
    ASSERT_TRUE(ClickControl(CommandIds::ListRemoveDuplicates));
    std::optional<QJsonObject> ok;
    ASSERT_TRUE(CWorkbenchDriver::WaitFor([&] { return (ok = MessageBoxButton()).has_value(); }))
        << "no message box";
    ASSERT_TRUE(driver.ClickWidget(*ok));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return StatusText(QStringLiteral("listCountPane")).startsWith("3 entries");
    })) << StatusText(QStringLiteral("listCountPane")).toStdString();
    EXPECT_TRUE(driver.MainTitle().contains(QLatin1Char('*'))) << driver.MainTitle().toStdString();

    // Ctrl+Z brings the duplicate back, Ctrl+S saves.
    ASSERT_TRUE(driver.Key(QStringLiteral("ctrl+z")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return StatusText(QStringLiteral("listCountPane")).startsWith("4 entries");
    })) << StatusText(QStringLiteral("listCountPane")).toStdString();
    ASSERT_TRUE(ClickControl(CommandIds::ListRemoveDuplicates));
    ASSERT_TRUE(CWorkbenchDriver::WaitFor([&] { return (ok = MessageBoxButton()).has_value(); }));
    ASSERT_TRUE(driver.ClickWidget(*ok));
    ASSERT_TRUE(driver.Key(QStringLiteral("ctrl+s")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] { return !driver.MainTitle().contains(QLatin1Char('*')); }))
        << driver.MainTitle().toStdString();
    const CliResult shown =
        Lexo({QStringLiteral("list"), QStringLiteral("show"), project, QStringLiteral("0")});
    EXPECT_EQ(shown.out, "blue shoes\ngreen hat\nred shoes\n");

    // A new start on the saved project lists the same entries.
    ASSERT_TRUE(driver.Stop());
    ASSERT_TRUE(driver.Start({project})) << driver.Error().toStdString();
    ASSERT_TRUE(ClickTab(QStringLiteral("Workshop")));
    std::optional<QJsonObject> list;
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        list = ListWithColumn(QStringLiteral("Keyword"));
        return list && Column(*list, 1) == QStringList{"blue shoes", "green hat", "red shoes"};
    }));
    ASSERT_TRUE(list);

    // A click on a row and the Delete key take it out; Ctrl+Z brings it back.
    ASSERT_TRUE(driver.ClickRect(list->value("rows").toArray().at(1).toObject().value("rect").toObject()));
    ASSERT_TRUE(driver.Key(QStringLiteral("Delete")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        list = ListWithColumn(QStringLiteral("Keyword"));
        return list && Column(*list, 1) == QStringList{"blue shoes", "red shoes"};
    }));
    ASSERT_TRUE(driver.Key(QStringLiteral("ctrl+z")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        list = ListWithColumn(QStringLiteral("Keyword"));
        return list && Column(*list, 1) == QStringList{"blue shoes", "green hat", "red shoes"};
    }));

    // F10 takes the keyboard into the ribbon, Down into the tab's first
    // control, Escape back to the list.
    ASSERT_TRUE(driver.Key(QStringLiteral("F10")));
    EXPECT_TRUE(
        CWorkbenchDriver::WaitFor([&] { return driver.Map().value("focus").toString() == "ribbonTabs"; }));
    ASSERT_TRUE(driver.Key(QStringLiteral("Down")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return driver.Map().value("focus").toString().startsWith(QLatin1String("cmd"));
    })) << driver.Map().value("focus").toString().toStdString();
    ASSERT_TRUE(driver.Key(QStringLiteral("Escape")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        return driver.Map().value("focusClass").toString() == QLatin1String("CKwListView");
    })) << driver.Map().value("focusClass").toString().toStdString();
}

// The keyword database: Enter in the filter box applies it, a header click
// sorts with an arrow and the Sort By choice follows.
TEST_F(WorkbenchE2E, KeywordDatabaseFilterEnterAndHeaderSort) {
    const QString db = QDir(dataDir).filePath(QStringLiteral("KwDatabase.sqlite"));
    ASSERT_EQ(Lexo({QStringLiteral("kwdb"), QStringLiteral("create"), db}).exitCode, 0);
    ASSERT_EQ(Lexo({QStringLiteral("kwdb"), QStringLiteral("import"), QStringLiteral("--quiet"), db,
                    TestSupport::Fixture(QStringLiteral("kwdb-old-format-english-comma.csv")),
                    TestSupport::Fixture(QStringLiteral("kwdb-keyword-stats-utf16-preamble.csv"))})
                  .exitCode,
              0);
    const int total = Lexo({QStringLiteral("kwdb"), QStringLiteral("count"), db}).out.trimmed().toInt();
    ASSERT_GT(total, 3);
    const CliResult shoes =
        Lexo({QStringLiteral("kwdb"), QStringLiteral("query"), db, QStringLiteral("--search"),
              QStringLiteral("shoes"), QStringLiteral("--format"), QStringLiteral("tsv")});
    const int matching = int(shoes.out.count('\n')) - 1;
    ASSERT_GT(matching, 0);
    ASSERT_LT(matching, total);

    ASSERT_TRUE(driver.Start()) << driver.Error().toStdString();
    ASSERT_TRUE(ClickTab(QStringLiteral("Kw Database")));
    std::optional<QJsonObject> list;
    ASSERT_TRUE(CWorkbenchDriver::WaitFor([&] {
        list = ListWithColumn(QStringLiteral("Avg Search Volume"));
        return list && list->value("rowCount").toInt() == total;
    })) << "the database view does not list the keywords";

    ASSERT_TRUE(ClickControl(CommandIds::KwdbFilterBox));
    ASSERT_TRUE(driver.Type(QStringLiteral("shoes")));
    ASSERT_TRUE(driver.Key(QStringLiteral("Return")));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        list = ListWithColumn(QStringLiteral("Avg Search Volume"));
        return list && list->value("rowCount").toInt() == matching;
    })) << "Enter in the filter box did not filter";

    // A click on the volume header: sorted, with its arrow, and Sort By says so.
    const auto header = driver.WidgetWhere([](const QJsonObject& w) {
        return w.value("class").toString() == QLatin1String("CXTHeaderCtrlEx") &&
               w.value("window").toString().contains(QLatin1String("Lexo"));
    });
    ASSERT_TRUE(header);
    int section = -1;
    QJsonObject sectionRect;
    const QJsonArray sections = header->value("sections").toArray();
    for (int i = 0; i < sections.size(); ++i)
        if (sections[i].toObject().value("text").toString() == QLatin1String("Avg Search Volume")) {
            section = i;
            sectionRect = sections[i].toObject().value("rect").toObject();
        }
    ASSERT_GE(section, 0);
    ASSERT_TRUE(driver.ClickRect(sectionRect));
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        const auto h = driver.WidgetWhere([](const QJsonObject& w) {
            return w.value("class").toString() == QLatin1String("CXTHeaderCtrlEx") && w.contains("sort");
        });
        return h && h->value("sort").toObject().value("section").toInt() >= 0;
    })) << "no sort arrow after the header click";
    EXPECT_TRUE(CWorkbenchDriver::WaitFor([&] {
        const auto sortBy = driver.Widget(QStringLiteral("cmd2227"));
        return sortBy && sortBy->value("text").toString() == QLatin1String("Avg Search Volume");
    })) << "Sort By does not name the sorted column";
    list = ListWithColumn(QStringLiteral("Avg Search Volume"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->value("rowCount").toInt(), matching);
}

} // namespace
