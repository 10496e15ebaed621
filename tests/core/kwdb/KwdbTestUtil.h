#pragma once

#include "core/kwdb/CKeywordDatabase.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A keyword database in a temporary folder, with the settings store there too.
class KwdbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.CreateKeywordDatabase(Path("kw.sqlite"))) << db.m_strLastError.toStdString();
        // Durability is not under test; sparing the disk keeps the tests quick.
        db.SqliteFile()->Exec("PRAGMA synchronous = OFF");
    }

    QString Path(const QString& name) const { return QDir(home.Path()).filePath(name); }

    // A file written for the test, UTF-8 unless told otherwise.
    QString WriteFile(const QString& name, const QString& text, bool utf16 = false) const {
        QByteArray bytes;
        if (utf16) {
            bytes = QByteArray("\xff\xfe");
            bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        } else {
            bytes = text.toUtf8();
        }
        const QString p = Path(name);
        EXPECT_TRUE(TestSupport::WriteAll(p, bytes));
        return p;
    }

    // One column of the table in SID order, each value as the engine holds
    // it: NULL, an integer, a real (shortest form) or 'text'.
    QStringList Column(const QString& column) {
        return Query(QStringLiteral("SELECT %1 FROM [Keywords] ORDER BY SID").arg(QuoteIdentifier(column)));
    }
    QStringList Query(const QString& sql) {
        QStringList out;
        CSqliteStatement stmt;
        EXPECT_EQ(db.SqliteFile()->Prepare(sql, stmt), SQLITE_OK) << sql.toStdString();
        while (stmt.Step() == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < stmt.ColumnCount(); ++c)
                fields << Show(stmt.ReadField(c));
            out << fields.join(u'|');
        }
        return out;
    }

public:
    static QString Show(const CDbField& f) {
        switch (f.kind) {
        case CDbField::Integer:
            return QString::number(f.i);
        case CDbField::Real:
            return QString::number(f.d, 'g', 15) + u'r';
        case CDbField::Text:
            return u'\'' + f.text + u'\'';
        case CDbField::Blob:
            return QStringLiteral("blob");
        default:
            return QStringLiteral("NULL");
        }
    }

protected:
    // The value of one keyword's column, as Show writes it.
    QString Value(const QString& keyword, const QString& column) {
        const QStringList rows =
            Query(QStringLiteral("SELECT %1 FROM [Keywords] WHERE [Keyword] = '%2'")
                      .arg(QuoteIdentifier(column), QString(keyword).replace("'", "''")));
        return rows.isEmpty() ? QStringLiteral("no row") : rows.first();
    }

    TestSupport::ScopedSettingsHome home;
    CKeywordDatabase db;
};

inline std::string Str(const QString& s) {
    return s.toStdString();
}

// A tab-separated planner export that loses rows and columns, and what the
// import of it says, whichever backend: rows 3 and 5 hold a tab inside the
// quoted keyword, row 6 has too few fields, one month's year is too early.
struct LossyPlannerFile {
    static QByteArray Text() {
        return "Keyword\tAvg. monthly searches\tSearches: Jan 1980\tSearches: Feb 2024\n"
               "red shoes\t10\t1\t2\n"
               "\"blue\tshoes\"\t20\t1\t2\n"
               "green shoes\t30\t1\t2\n"
               "\"pink\tshoes\"\t40\t1\t2\n"
               "odd\t1\n";
    }
    static constexpr int kStored = 2;
    static QString Message(const QString& name) {
        return QStringLiteral("%1: 2 rows skipped: a tab inside the keyword, lines 3 and 5. 1 row skipped: not as "
                              "many fields as the header, line 6. 1 month column left out: a year outside 1990 "
                              "to %2 (Searches: Jan 1980).")
            .arg(name)
            .arg(QDate::currentDate().year() + 1);
    }
};
