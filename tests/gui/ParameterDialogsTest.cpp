/*
 * Tests the parameter dialogs and the history combo box they share by running each dialog through
 * CModalSeam, whose queued handlers stand in for the user. A handler pushed before Exec receives
 * the dialog, sets its controls and returns whether to accept. Each fixture test runs against a
 * scoped settings home, so values written through CSettingsStore can be read back to check what a
 * dialog remembered; the ReadAll check in one test relies on that store starting empty. Histories
 * are settings sections holding Count, numbered entries and Selection, and helpers write and read
 * that layout directly. Handlers are taken in the order pushed, so a dialog that opens another
 * dialog from inside its handler consumes the next queued handler.
 */
#include "core/app/CSettingsStore.h"
#include "core/lists/ListModifying.h"
#include "core/project/COrmondDoc.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CFindAndReplaceDlg.h"
#include "gui/dialogs/CKwEditDlg.h"
#include "gui/dialogs/CMenuListDlg.h"
#include "gui/dialogs/CMisspellGenDlg.h"
#include "gui/dialogs/CMultiCharEntryDlg.h"
#include "gui/dialogs/CMultiRowEntryDlg.h"
#include "gui/dialogs/CNumberSelectDlg.h"
#include "gui/dialogs/CPersistentComboBox.h"
#include "gui/dialogs/CSingleRowEntryDlg.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using SettingsKeys::kSettings;

// Fixture shared by all dialog tests: it resets the modal seam around each test and gives helpers
// for reading and writing the settings and history sections the dialogs use.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test mode makes Exec hand each dialog to the queued handlers rather than wait for a
        // person; the last test in the file turns it off to see a real message box.
        CModalSeam::Reset();
        CModalSeam::SetTestMode(true);
    }
    // Reset again so handlers a failing test left queued cannot answer a dialog in the next test.
    void TearDown() override { CModalSeam::Reset(); }

    // The default of -99 lets an absent key be told apart from any real stored value such as 0 or
    // 1.
    static qint32 Int(QStringView key, qint32 def = -99) {
        return CSettingsStore::GetProfileInt(kSettings, key, def);
    }
    static void SetInt(QStringView key, qint32 value) {
        CSettingsStore::WriteProfileInt(kSettings, key, value);
    }
    static bool HasKey(QStringView section, QStringView key) {
        // True when the key exists at all, even if it holds an empty string or zero.
        return CSettingsStore::GetProfileValue(section, key).has_value();
    }

    // Shows the dialog through the seam: `fill` sets its controls, `ok` answers.
    template <typename D> static bool Answer(D& dlg, const std::function<void(D&)>& fill, bool ok) {
        // The handler first checks that the seam handed over this very dialog and not some other
        // dialog it opened.
        CModalSeam::PushDialog([&](QDialog* d) {
            EXPECT_EQ(d, &dlg);
            fill(*static_cast<D*>(d));
            return ok;
        });
        // Exec returns the handler's answer, so callers can compare it with `ok`.
        return CModalSeam::Exec(&dlg);
    }

    // A stored history: entries "1".."n", "Count" and "Selection".
    static void StoreHistory(const QString& name, const QStringList& entries, const QString& selection) {
        // ReplaceProfileSection drops every key the section held before, so each call starts that
        // history from exactly these entries.
        QList<CSettingsStore::Entry> section{{QStringLiteral("Count"), qint32(entries.size())}};
        for (int i = 0; i < entries.size(); ++i)
            section.append({QString::number(i + 1), entries[i]});
        section.append({QStringLiteral("Selection"), selection});
        CSettingsStore::ReplaceProfileSection(name, section);
    }
    static QStringList StoredHistory(const QString& name) {
        QStringList out;
        // A missing Count reads as 0, so an absent or cleared history comes back as an empty list.
        const int n = CSettingsStore::GetProfileInt(name, u"Count", 0);
        for (int i = 1; i <= n; ++i)
            out << CSettingsStore::GetProfileString(name, QString::number(i));
        return out;
    }
    static QString StoredSelection(const QString& name) {
        return CSettingsStore::GetProfileString(name, u"Selection", QStringLiteral("<none>"));
    }
    static QStringList Items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QStringList Numbered(int n, const QString& prefix = QStringLiteral("e")) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << prefix + QString::number(i);
        return out;
    }

    // Created before SetUp runs and destroyed after TearDown, so the settings home covers the
    // whole test.
    TestSupport::ScopedSettingsHome home;
};

// ---- CPersistentComboBox ----

TEST_F(DialogTest, HistoryGrowsToLimitPlusOneThenDropsTheOldest) {
    struct Case {
        int stored;
        QString added;
        int countAfter;
        QString lastAfter;
    };
    // InitHistory gets a limit of 100 but the list may hold 101: 99 stored plus one makes 100, 100
    // plus one makes 101, and at 101 the new entry pushes e101 off the end. "E50" matches "e50"
    // ignoring case, so it moves to the front and the count stays put.
    const QList<Case> cases = {
        {99, "new", 100, "e99"},   {100, "new", 101, "e100"}, // the limit is reached, nothing dropped
        {101, "new", 101, "e100"},                            // full: e101 goes
        {101, "E50", 101, "e101"}, // already there in other case: moved, nothing dropped
        {101, "", 101, "e101"},    // empty: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SCOPED_TRACE(c.added.toStdString());
        // The section is rewritten per case, so no case sees what an earlier box saved when it
        // went out of scope.
        StoreHistory("H", Numbered(c.stored), "");
        CPersistentComboBox box;
        box.InitHistory("H", 100, false);
        ASSERT_EQ(box.count(), c.stored);
        box.AddToHistory(c.added);
        box.SaveHistory();
        const QStringList stored = StoredHistory("H");
        EXPECT_EQ(stored.size(), c.countAfter);
        EXPECT_EQ(stored.last(), c.lastAfter);
        // An empty entry leaves the list and the text alone, so front and text are checked only
        // for real additions.
        if (!c.added.isEmpty()) {
            EXPECT_EQ(stored.first(), c.added);
            EXPECT_EQ(box.currentText(), c.added);
        }
    }
}

TEST_F(DialogTest, HistoryReplacesAnEntryThatDiffersOnlyInCase) {
    StoreHistory("H", {"Alpha", "red Shoes", "beta"}, "");
    CPersistentComboBox box;
    box.InitHistory("H", 100, false);
    // "red Shoes" matches ignoring case, so the new spelling replaces it at the front while
    // "Alpha" and "beta" keep their order.
    box.AddToHistory("RED shoes");
    EXPECT_EQ(Items(&box), QStringList({"RED shoes", "Alpha", "beta"}));
    // Only A-Z fold: these differ.
    box.AddToHistory(QString::fromUtf8("\u00C9t\u00E9"));
    box.AddToHistory(QString::fromUtf8("\u00E9t\u00E9"));
    // Three stored entries plus two accented ones that are not folded together makes 5.
    EXPECT_EQ(box.count(), 5);
}

TEST_F(DialogTest, HistoryLoadsInStoredOrderSkippingEmptyEntries) {
    struct Case {
        bool trim;
        QStringList items;
        QString text;
    };
    // Entry 4 is missing and 2 is empty: both skipped. Never sorted. The
    // text is the stored "Selection", untrimmed.
    const QList<Case> cases = {{false, {"zeta", "  alpha ", "mid"}, " typed "},
                               {true, {"zeta", "alpha", "mid"}, " typed "}};
    for (const Case& c : cases) {
        // The box going saves its history: store it afresh each time.
        const QList<CSettingsStore::Entry> section = {
            {QStringLiteral("count"), qint32(5)},
            {QStringLiteral("1"), QStringLiteral("zeta")},
            {QStringLiteral("2"), QStringLiteral("")},
            {QStringLiteral("3"), QStringLiteral("  alpha ")},
            {QStringLiteral("5"), QStringLiteral("mid")},
            {QStringLiteral("selection"), QStringLiteral(" typed ")},
        };
        // The keys are written in lower case ("count", "selection") and still read, so key lookup
        // here ignores case; entries 1, 3 and 5 survive, giving zeta, alpha, mid.
        CSettingsStore::ReplaceProfileSection(u"H", section);
        CPersistentComboBox box;
        // With trimming on, "  alpha " loads as "alpha"; the Selection text is not trimmed either
        // way.
        box.InitHistory("H", 100, c.trim);
        EXPECT_EQ(Items(&box), c.items);
        EXPECT_EQ(box.currentText(), c.text);
    }
    // No "Selection": the box is empty, not showing the first entry.
    StoreHistory("G", {"one", "two"}, "");
    CPersistentComboBox box;
    box.InitHistory("G", 100, false);
    EXPECT_EQ(box.currentText(), "");
    EXPECT_EQ(box.count(), 2);
}

TEST_F(DialogTest, HistorySaveWritesEntriesSelectionAndKeepsKeysBeyond) {
    StoreHistory("H", Numbered(5), "");
    CPersistentComboBox box;
    box.InitHistory("H", 100, true);
    // Removing index 4 and then 3 drops e5 and e4; removing the higher index first keeps the lower
    // one in place.
    box.removeItem(4);
    box.removeItem(3);
    box.setEditText("  spaced  ");
    box.SaveHistory();
    // With trimming on, the edit text is saved trimmed at the front of the list, ahead of the
    // three remaining items, so Count becomes 4.
    EXPECT_EQ(StoredHistory("H"), QStringList({"spaced", "e1", "e2", "e3"}));
    // "Selection" is the text as it stood; keys above Count stay.
    EXPECT_EQ(StoredSelection("H"), "  spaced  ");
    // Saving writes only keys 1 to Count, so the old key "5" stays in the section though it is no
    // longer read.
    EXPECT_EQ(CSettingsStore::GetProfileString(u"H", u"5"), "e5");
}

TEST_F(DialogTest, HistoryWithoutNameRemembersNothing) {
    CPersistentComboBox box;
    // An empty history name turns the box into a plain combo: AddToHistory adds nothing and
    // SaveHistory writes no section.
    box.InitHistory(QString(), 100, false);
    box.AddToHistory("x");
    EXPECT_EQ(box.count(), 0);
    box.SaveHistory();
    EXPECT_TRUE(CSettingsStore::ReadAll().isEmpty());
}

TEST_F(DialogTest, HistoryIsSavedWhenTheBoxGoes) {
    {
        CPersistentComboBox box;
        box.InitHistory("H", 100, false);
        box.setEditText("typed");
    }
    EXPECT_EQ(StoredHistory("H"), QStringList{"typed"});
    EXPECT_EQ(StoredSelection("H"), "typed");
}

TEST_F(DialogTest, CommitTextTrimsRemembersOrClears) {
    struct Case {
        bool trim;
        QString in;
        bool ok;
        QString out;
        QStringList items;
    };
    // Trimming happens first, then the checks: a text empty after trimming returns false and
    // leaves history alone, and the clear word, compared ignoring case, returns false, keeps the
    // trimmed word in `text` and empties the list.
    const QList<Case> cases = {
        {true, "  abc  ", true, "abc", {"abc", "old"}},
        {false, "  abc  ", true, "  abc  ", {"  abc  ", "old"}},
        {true, "   ", false, "", {"old"}},
        {false, "", false, "", {"old"}},
        {false, "<clear>", false, "<clear>", {}},
        {true, " <CLEAR> ", false, "<CLEAR>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        // Each case starts from one entry "old" that is also the Selection.
        StoreHistory("H", {"old"}, "old");
        CPersistentComboBox box;
        box.InitHistory("H", 100, c.trim);
        QString text = c.in;
        EXPECT_EQ(box.CommitText(text), c.ok);
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(Items(&box), c.items);
        // An empty expected list marks the clear cases.
        if (c.items.isEmpty()) {
            // Cleared at once in the store; "Selection" waits for the save.
            EXPECT_EQ(box.currentText(), "");
            EXPECT_EQ(CSettingsStore::GetProfileInt(u"H", u"Count", -1), 0);
            EXPECT_FALSE(HasKey(u"H", u"1"));
            EXPECT_EQ(StoredSelection("H"), "old");
        }
        // Saves before the next case rewrites the section; in the clear cases this is what finally
        // writes the Selection.
        box.SaveHistory();
    }
}

// ---- CMultiRowEntryDlg ----

TEST_F(DialogTest, MultiRowPositionPresets) {
    struct Case {
        int stored;
        int preset;
        int items;
        int shown;
        bool enabled;
    };
    // Preset -1 uses the stored position among 5 choices, falling back to 0 when out of range;
    // presets 0 to 4 fix that index and disable the choice; -2 and -3 give a 2-item choice fixed
    // at 0 and 1; -4 gives 2 enabled items, keeping a stored 0 or 1 and turning 3 into 0.
    const QList<Case> cases = {
        {0, -1, 5, 0, true},
        {3, -1, 5, 3, true},
        {9, -1, 5, 0, true}, // a stored value out of range starts
                             // at 0
        {3, 1, 5, 1, false},
        {0, 4, 5, 4, false},
        {3, -2, 2, 0, false},
        {0, -3, 2, 1, false},
        {3, -4, 2, 0, true},
        {1, -4, 2, 1, true},
        {0, -4, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " preset " << c.preset);
        // The dialog reads the setting when constructed, so it must be written before the dialog
        // is made.
        SetInt(u"Word Position", c.stored);
        CMultiRowEntryDlg dlg;
        dlg.SetPositionPreset(c.preset);
        EXPECT_TRUE(Answer<CMultiRowEntryDlg>(
            dlg,
            [&](CMultiRowEntryDlg& d) {
                EXPECT_EQ(d.PositionChoice()->count(), c.items);
                EXPECT_EQ(d.PositionChoice()->currentIndex(), c.shown);
                EXPECT_EQ(d.PositionChoice()->isEnabled(), c.enabled);
            },
            true));
        // The result is the shown index, and OK writes it back even when the preset fixed it.
        EXPECT_EQ(dlg.GetPosition(), c.shown);
        // Written on OK, also when fixed by the preset.
        EXPECT_EQ(Int(u"Word Position"), c.shown);
    }
}

TEST_F(DialogTest, MultiRowReadsAtCreationAndWritesOnlyOnOk) {
    SetInt(u"Word Position", 2);
    CMultiRowEntryDlg dlg;
    SetInt(u"Word Position", 4); // too late for this dialog
    EXPECT_FALSE(Answer<CMultiRowEntryDlg>(
        dlg,
        [](CMultiRowEntryDlg& d) {
            EXPECT_EQ(d.PositionChoice()->currentIndex(), 2);
            d.PositionChoice()->setCurrentIndex(0);
            d.TextBox()->setPlainText("red\nblue");
        },
        false));
    // Cancel writes nothing, so the value set after construction stays 4, and GetText stays empty
    // though text was typed.
    EXPECT_EQ(Int(u"Word Position"), 4);
    EXPECT_EQ(dlg.GetText(), "");

    // A new dialog reads the 4 written above.
    CMultiRowEntryDlg again;
    EXPECT_TRUE(Answer<CMultiRowEntryDlg>(
        again,
        [](CMultiRowEntryDlg& d) {
            EXPECT_EQ(d.PositionChoice()->currentIndex(), 4);
            d.PositionChoice()->setCurrentIndex(1);
            d.TextBox()->setPlainText("red\n\nblue");
        },
        true));
    // Empty lines inside the text are kept as typed.
    EXPECT_EQ(again.GetText(), "red\n\nblue");
    EXPECT_EQ(again.GetPosition(), 1);
    EXPECT_EQ(Int(u"Word Position"), 1);
}

TEST_F(DialogTest, MultiRowInputs) {
    CMultiRowEntryDlg plain;
    EXPECT_EQ(plain.windowTitle(), "Multiple Row Entry");
    EXPECT_EQ(plain.findChild<QLabel*>("prompt")->text(),
              "Please type in the words to search for (one entry per row)");
    EXPECT_TRUE(plain.isSizeGripEnabled());

    CMultiRowEntryDlg dlg;
    dlg.SetCaption("Add Keywords");
    dlg.SetPrompt("Please type in the keywords to add (one entry per line)");
    dlg.SetCaption(QString()); // empty keeps what is set
    dlg.SetInitialText("one\r\ntwo\r\n");
    dlg.SetHidePosition(true);
    EXPECT_EQ(dlg.windowTitle(), "Add Keywords");
    EXPECT_EQ(dlg.findChild<QLabel*>("prompt")->text(),
              "Please type in the keywords to add (one entry per line)");
    // Carriage returns are dropped from the initial text, so "one\r\ntwo\r\n" shows as
    // "one\ntwo\n".
    EXPECT_EQ(dlg.TextBox()->toPlainText(), "one\ntwo\n");
    EXPECT_FALSE(dlg.TextBox()->textCursor().hasSelection());
    // The cursor sits at the end of the 8-character text with nothing selected, ready for more
    // typing.
    EXPECT_EQ(dlg.TextBox()->textCursor().position(), 8);
    EXPECT_EQ(dlg.TextBox()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Hiding the position hides both the choice and its label but leaves the OK button shown.
    EXPECT_TRUE(dlg.PositionChoice()->isHidden());
    EXPECT_TRUE(dlg.findChild<QLabel*>("positionLabel")->isHidden());
    EXPECT_FALSE(dlg.OkButton()->isHidden());

    // Read-only: only shows a text.
    dlg.SetReadOnly(true);
    // Read-only mode removes OK and relabels Cancel, so the dialog can only be closed.
    EXPECT_TRUE(dlg.OkButton()->isHidden());
    EXPECT_EQ(dlg.CancelButton()->text(), "Close");
    EXPECT_TRUE(dlg.TextBox()->isReadOnly());
}

TEST_F(DialogTest, MultiRowTypingStopsAtTheLimit) {
    // A given text may be longer; typing and pasting stop at the limit.
    const QString line = QString(99, QLatin1Char('a')) + QLatin1Char('\n');
    // Each line is 100 characters with its newline; integer division fits as many whole lines as
    // the limit allows, and room is what is left. A limit of 1050 would give 10 lines, a
    // 1000-character text and a room of 50.
    const int lines = CMultiRowEntryDlg::kMaxChars / line.size();
    QString text = line.repeated(lines);
    const int room = CMultiRowEntryDlg::kMaxChars - int(text.size());
    CMultiRowEntryDlg dlg;
    dlg.SetInitialText(text);
    // Inserting room + 10 characters takes only the first `room` of them, filling the text exactly
    // to the limit.
    dlg.TextBox()->insertPlainText(QString(room + 10, QLatin1Char('b')));
    QTextDocument* doc = dlg.TextBox()->document();
    // characterCount counts the document's final paragraph separator as well, hence the minus one.
    EXPECT_EQ(doc->characterCount() - 1, CMultiRowEntryDlg::kMaxChars);
    EXPECT_TRUE(doc->lastBlock().text().endsWith(QString(room, QLatin1Char('b'))));
    EXPECT_TRUE(doc->firstBlock().text().startsWith(QLatin1Char('a')));

    CMultiRowEntryDlg over;
    // An initial text 50 characters over the limit is kept whole; the limit applies only to typing
    // and pasting.
    over.SetInitialText(text + QString(50, QLatin1Char('c')) + QString(room, QLatin1Char('c')));
    EXPECT_EQ(over.TextBox()->document()->characterCount() - 1, CMultiRowEntryDlg::kMaxChars + 50);
}

TEST_F(DialogTest, ResizableDialogsKeepTheirPlacement) {
    struct Case {
        QString section;
        std::function<QDialog*()> make;
        bool ok;
    };
    // Each resizable dialog is tried both accepted and cancelled, since placement is saved either
    // way.
    const QList<Case> cases = {
        {"Multi Row Entry Dlg", [] { return new CMultiRowEntryDlg; }, true},
        {"Multi Row Entry Dlg", [] { return new CMultiRowEntryDlg; }, false},
        {"Menu List Dialog", [] { return new CMenuListDlg; }, true},
        {"Menu List Dialog", [] { return new CMenuListDlg; }, false},
    };
    // Width grows by 20 per case (700, 720, 740, 760), so each check sees that case's save and not
    // an earlier one.
    int width = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        // The factories return new dialogs; unique_ptr deletes them at the end of each pass.
        std::unique_ptr<QDialog> first(c.make());
        const QSize initial = first->size();
        EXPECT_GT(initial.width(), 0);
        EXPECT_GE(first->size().width(), first->minimumSize().width());
        CModalSeam::PushDialog([&](QDialog* d) {
            // The handler resizes the dialog as a user dragging its border would before closing
            // it.
            d->resize(width, 520);
            return c.ok;
        });
        CModalSeam::Exec(first.get());
        // Saved however the dialog closed.
        EXPECT_TRUE(HasKey(c.section, u"WindowPlacement"));
        std::unique_ptr<QDialog> second(c.make());
        // A new instance restores the saved size from the section.
        EXPECT_EQ(second->size(), QSize(width, 520));
        width += 20;
    }
}

// ---- CNumberSelectDlg ----

TEST_F(DialogTest, NumberDialogFirstTimeShowsLessThanTwo) {
    CNumberSelectDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Number Selection");
    EXPECT_EQ(dlg.findChild<QLabel*>("prompt")->text(), "Delete keywords based on number of words");
    EXPECT_EQ(dlg.ComparisonChoice()->currentText(), "Less Than");
    EXPECT_EQ(dlg.NumberChoice()->currentText(), "2");
    // Ten number choices; index 1 shows "2", since GetNumber is the index plus one.
    EXPECT_EQ(dlg.NumberChoice()->count(), 10);
    EXPECT_TRUE(dlg.ComparisonChoice()->isEnabled());
}

TEST_F(DialogTest, NumberDialogPresetsAndRememberedChoices) {
    struct Case {
        int storedCompare, storedNumber, preset;
        int shownCompare, shownNumber;
        bool enabled;
    };
    // Preset -1 keeps the stored comparison and leaves it enabled, a preset of 0 to 2 fixes and
    // disables it, and stored values out of range (7 and 42) fall back to "Less Than" and "2". The
    // number index is always taken from the setting.
    const QList<Case> cases = {
        {2, 6, -1, 2, 6, true}, {2, 6, 0, 0, 6, false},  {0, 9, 1, 1, 9, false},
        {1, 0, 2, 2, 0, false}, {7, 42, -1, 0, 1, true}, // hand-edited values out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.storedCompare << "/" << c.storedNumber << " preset " << c.preset);
        SetInt(u"CompareMode", c.storedCompare);
        SetInt(u"Number", c.storedNumber);
        CNumberSelectDlg dlg;
        dlg.SetCaption("Select keywords on word count");
        dlg.SetPrompt("Select keywords based on number of words");
        dlg.SetComparisonPreset(c.preset);
        EXPECT_TRUE(Answer<CNumberSelectDlg>(
            dlg,
            [&](CNumberSelectDlg& d) {
                EXPECT_EQ(d.ComparisonChoice()->currentIndex(), c.shownCompare);
                EXPECT_EQ(d.NumberChoice()->currentIndex(), c.shownNumber);
                EXPECT_EQ(d.ComparisonChoice()->isEnabled(), c.enabled);
            },
            true));
        EXPECT_EQ(dlg.GetComparison(), c.shownCompare);
        // The returned number is one more than the index, while the setting keeps the index.
        EXPECT_EQ(dlg.GetNumber(), c.shownNumber + 1);
        EXPECT_EQ(Int(u"CompareMode"), c.shownCompare);
        EXPECT_EQ(Int(u"Number"), c.shownNumber);
    }

    SetInt(u"CompareMode", 1);
    SetInt(u"Number", 3);
    CNumberSelectDlg cancelled;
    Answer<CNumberSelectDlg>(
        cancelled,
        [](CNumberSelectDlg& d) {
            d.ComparisonChoice()->setCurrentIndex(2);
            d.NumberChoice()->setCurrentIndex(8);
        },
        false);
    // Cancel leaves both settings as they were before the dialog opened.
    EXPECT_EQ(Int(u"CompareMode"), 1);
    EXPECT_EQ(Int(u"Number"), 3);
}

// Deleting and selecting by word count remember their choices apart.
TEST_F(DialogTest, NumberDialogUsesRememberTheirOwnChoices) {
    SetInt(u"CompareMode", 1);
    SetInt(u"Number", 3);
    // The Selection use keeps its own keys, prefixed "Select ", with a default number index of 1.
    CNumberSelectDlg filter(nullptr, CNumberSelectDlg::Selection);
    EXPECT_TRUE(Answer<CNumberSelectDlg>(
        filter,
        [](CNumberSelectDlg& d) {
            EXPECT_EQ(d.NumberChoice()->currentIndex(), 1); // its own default, not 3
            d.ComparisonChoice()->setCurrentIndex(2);
            d.NumberChoice()->setCurrentIndex(8);
        },
        true));
    EXPECT_EQ(Int(u"Select CompareMode"), 2);
    EXPECT_EQ(Int(u"Select Number"), 8);
    // The default use still reads the unprefixed values 1 and 3, untouched by the selection
    // dialog.
    CNumberSelectDlg removal;
    EXPECT_TRUE(Answer<CNumberSelectDlg>(
        removal,
        [](CNumberSelectDlg& d) {
            EXPECT_EQ(d.ComparisonChoice()->currentIndex(), 1);
            EXPECT_EQ(d.NumberChoice()->currentIndex(), 3);
        },
        true));
}

// ---- CFindAndReplaceDlg ----

// Adding replaced copies is a command of its own: its title, its texts.
TEST_F(DialogTest, FindAndReplaceFormsKeepTheirOwnTexts) {
    StoreHistory("Find", {"red"}, "red");
    // The AddCopies form does not take "red" from the "Find" history and writes its texts under
    // the "Multiply" keys.
    CFindAndReplaceDlg copies(nullptr, CFindAndReplaceDlg::AddCopies);
    EXPECT_EQ(copies.windowTitle(), "Replace and Add Copies");
    EXPECT_TRUE(Answer<CFindAndReplaceDlg>(
        copies,
        [](CFindAndReplaceDlg& d) {
            EXPECT_EQ(d.FindBox()->currentText(), "");
            d.FindBox()->setEditText("shoes");
            d.ReplaceBox()->setEditText("boots");
        },
        true));
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Multiply Find"), "shoes");
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Multiply Replace With"), "boots");
    // The default form still reads the "Find" history and writes the plain "Find" key.
    CFindAndReplaceDlg edit;
    EXPECT_EQ(edit.windowTitle(), "Search and Replace");
    EXPECT_TRUE(Answer<CFindAndReplaceDlg>(
        edit, [](CFindAndReplaceDlg& d) { EXPECT_EQ(d.FindBox()->currentText(), "red"); }, true));
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Find"), "red");
}

TEST_F(DialogTest, FindAndReplaceRemembersBothTexts) {
    StoreHistory("Find", {"red"}, "red");
    StoreHistory("Replace With", {"blue"}, "");
    CFindAndReplaceDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Search and Replace");
    EXPECT_TRUE(Answer<CFindAndReplaceDlg>(
        dlg,
        [](CFindAndReplaceDlg& d) {
            EXPECT_EQ(d.FindBox()->currentText(), "red");
            // The Replace With Selection is stored empty, so the box starts empty although its
            // list holds "blue".
            EXPECT_EQ(d.ReplaceBox()->currentText(), "");
            EXPECT_EQ(Items(d.ReplaceBox()), QStringList{"blue"});
            d.FindBox()->setEditText(" Red ");
            d.ReplaceBox()->setEditText("green");
        },
        true));
    // As typed, untrimmed; "red" gives way to the new spelling.
    EXPECT_EQ(dlg.GetFindText(), " Red ");
    EXPECT_EQ(dlg.GetReplaceText(), "green");
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Find"), " Red ");
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Replace With"), "green");
    // " Red " with its spaces differs from "red" by more than case, so both stay, the new text
    // first.
    EXPECT_EQ(StoredHistory("Find"), QStringList({" Red ", "red"}));
    EXPECT_EQ(StoredHistory("Replace With"), QStringList({"green", "blue"}));
    EXPECT_EQ(StoredSelection("Replace With"), "green");
}

TEST_F(DialogTest, FindAndReplaceClearAndCancel) {
    StoreHistory("Find", {"a", "b"}, "a");
    CFindAndReplaceDlg dlg;
    EXPECT_TRUE(Answer<CFindAndReplaceDlg>(
        dlg,
        [](CFindAndReplaceDlg& d) {
            d.FindBox()->setEditText("<Clear>");
            d.ReplaceBox()->setEditText("");
        },
        true));
    // Returned as typed; the box's history is gone and the box closed empty.
    EXPECT_EQ(dlg.GetFindText(), "<Clear>");
    EXPECT_EQ(dlg.GetReplaceText(), "");
    // The clear word empties the Find history and leaves an empty Selection once the dialog
    // closes.
    EXPECT_TRUE(StoredHistory("Find").isEmpty());
    EXPECT_EQ(StoredSelection("Find"), "");
    // The settings key keeps the clear word exactly as typed; an empty replace text is written as
    // empty, not skipped.
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Find", "<none>"), "<Clear>");
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Replace With", "<none>"), "");

    // Cancel: no "Settings" written, but what was typed is remembered.
    CFindAndReplaceDlg cancelled;
    EXPECT_FALSE(Answer<CFindAndReplaceDlg>(
        cancelled, [](CFindAndReplaceDlg& d) { d.FindBox()->setEditText("kept"); }, false));
    EXPECT_EQ(CSettingsStore::GetProfileString(kSettings, u"Find"), "<Clear>");
    // The history was cleared above, so the cancelled dialog's text is its only entry.
    EXPECT_EQ(StoredHistory("Find"), QStringList{"kept"});
}

// ---- CMisspellGenDlg ----

TEST_F(DialogTest, MisspellOptionsStartFromSettingsAndSaveOnOk) {
    CMisspellGenDlg first;
    EXPECT_EQ(first.windowTitle(), "Misspelling Generator");
    // With no stored values, every kind starts checked.
    for (QCheckBox* b : {first.DuplicateBox(), first.SwappedBox(), first.MissingBox(), first.QwertyBox()})
        EXPECT_TRUE(b->isChecked());

    // All four cleared is accepted.
    EXPECT_TRUE(Answer<CMisspellGenDlg>(
        first,
        [](CMisspellGenDlg& d) {
            for (QCheckBox* b : {d.DuplicateBox(), d.SwappedBox(), d.MissingBox(), d.QwertyBox()})
                b->setChecked(false);
        },
        true));
    EXPECT_EQ(first.GetKinds(), 0);
    // OK writes each of the four keys as 0.
    for (auto key : {u"Duplicate Chars", u"Swapped Chars", u"Missing Chars", u"Qwerty Errors"})
        EXPECT_EQ(Int(key), 0);

    // Only Swapped and Qwerty are set here; the other two keep the 0 written by the first dialog.
    SetInt(u"Swapped Chars", 1);
    SetInt(u"Qwerty Errors", 1);
    CMisspellGenDlg second;
    EXPECT_TRUE(Answer<CMisspellGenDlg>(
        second,
        [](CMisspellGenDlg& d) {
            EXPECT_FALSE(d.DuplicateBox()->isChecked());
            EXPECT_TRUE(d.SwappedBox()->isChecked());
            EXPECT_FALSE(d.MissingBox()->isChecked());
            EXPECT_TRUE(d.QwertyBox()->isChecked());
            d.MissingBox()->setChecked(true);
        },
        true));
    EXPECT_TRUE(second.GetMissingChars());
    EXPECT_FALSE(second.GetDuplicateChars());
    // GetKinds ORs one flag per checked box.
    EXPECT_EQ(second.GetKinds(), MisspellSwapped | MisspellMissing | MisspellQwerty);
    EXPECT_EQ(Int(u"Missing Chars"), 1);

    CMisspellGenDlg cancelled;
    Answer<CMisspellGenDlg>(
        cancelled, [](CMisspellGenDlg& d) { d.SwappedBox()->setChecked(false); }, false);
    // Cancel writes nothing, so the unchecked box is not saved.
    EXPECT_EQ(Int(u"Swapped Chars"), 1);
}

// ---- CMultiCharEntryDlg ----

TEST_F(DialogTest, CharacterSetsFillTheBox) {
    // Set 3 has 32 characters including a double quote and a backslash; set 6 is the custom choice
    // and has none of its own.
    EXPECT_EQ(CMultiCharEntryDlg::SetCharacters(3).size(), 32);
    EXPECT_EQ(CMultiCharEntryDlg::SetCharacters(3)[10], QLatin1Char('"'));
    EXPECT_EQ(CMultiCharEntryDlg::SetCharacters(3)[16], QLatin1Char('\\'));
    EXPECT_EQ(CMultiCharEntryDlg::SetCharacters(4), ".?!:;-()[]'`/,");
    EXPECT_EQ(CMultiCharEntryDlg::SetCharacters(6), "");

    struct Case {
        int storedSet;
        QString shown;
    };
    // A ready-made set wins over the remembered text; "Custom" shows it.
    const QList<Case> cases = {
        {3, CMultiCharEntryDlg::SetCharacters(3)},
        {1, "0123456789"},
        {6, "xyz"},
        {12, CMultiCharEntryDlg::SetCharacters(3)}, // out of range: the default set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedSet);
        // The history and the remembered set are written before the dialog is made, since it reads
        // them when constructed.
        StoreHistory("Cleanup Char", {"xyz"}, "xyz");
        SetInt(u"Preselect Char", c.storedSet);
        CMultiCharEntryDlg dlg;
        EXPECT_EQ(dlg.CharBox()->currentText(), c.shown);
        // The box's list holds only the history; a set's characters are shown as text but not
        // added as an item.
        EXPECT_EQ(Items(dlg.CharBox()), QStringList{"xyz"});
    }
}

TEST_F(DialogTest, CharacterDialogChoiceAndTyping) {
    StoreHistory("Cleanup Char", {"xyz"}, "");
    CMultiCharEntryDlg dlg;
    dlg.show();
    QComboBox* set = dlg.SetChoice();
    // With no stored set, the choice starts at index 3.
    EXPECT_EQ(set->currentIndex(), 3);
    // Picking an item applies it.
    set->setCurrentIndex(5);
    // setCurrentIndex from code does not emit activated, which Qt sends only for a user's pick, so
    // the test emits it to act as one.
    Q_EMIT set->activated(5);
    EXPECT_EQ(dlg.CharBox()->currentText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Choosing a remembered entry leaves the set as it is.
    dlg.CharBox()->setCurrentIndex(0);
    EXPECT_EQ(dlg.CharBox()->currentText(), "xyz");
    EXPECT_EQ(set->currentIndex(), 5);
    // Typing makes it custom.
    // Keys go to the box, as real key presses do (it hands them to its edit).
    QTest::keyClick(dlg.CharBox(), Qt::Key_Q);
    // Any typing in the box switches the set choice to custom.
    EXPECT_EQ(set->currentIndex(), int(CMultiCharEntryDlg::SetCustom));
    // The dialog was shown, so it is closed before the test ends.
    dlg.reject();
}

TEST_F(DialogTest, CharacterDialogResultAndSettings) {
    struct Case {
        bool tab, cr, lf;
        QString typed;
        QString result;
    };
    // The result is the typed text followed by tab, CR and LF, in that order, for each checked
    // box; the clear word stays in the result even though it empties the history.
    const QList<Case> cases = {
        {false, false, false, "-_", "-_"},
        {true, false, true, "-_", "-_\t\n"},
        {true, true, true, "", "\t\r\n"},
        {false, true, false, "<clear>", "<clear>\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        StoreHistory("Cleanup Char", {"old"}, "old");
        // Set 6 and position 3 are stored, but preset 1 fixes the position at 1 and disables the
        // choice.
        SetInt(u"Preselect Char", 6);
        SetInt(u"Char Position", 3);
        CMultiCharEntryDlg dlg;
        dlg.SetPositionPreset(1);
        EXPECT_TRUE(Answer<CMultiCharEntryDlg>(
            dlg,
            [&](CMultiCharEntryDlg& d) {
                EXPECT_EQ(d.windowTitle(), "Remove Characters From Keywords");
                EXPECT_EQ(d.PositionChoice()->currentIndex(), 1);
                EXPECT_FALSE(d.PositionChoice()->isEnabled());
                d.CharBox()->setEditText(c.typed);
                d.TabBox()->setChecked(c.tab);
                d.CarriageReturnBox()->setChecked(c.cr);
                d.LineFeedBox()->setChecked(c.lf);
            },
            true));
        EXPECT_EQ(dlg.GetCharacters(), c.result);
        EXPECT_EQ(dlg.GetPosition(), 1);
        EXPECT_EQ(Int(u"Add Tab Char"), int(c.tab));
        EXPECT_EQ(Int(u"Add CR Char"), int(c.cr));
        EXPECT_EQ(Int(u"Add LF Char"), int(c.lf));
        EXPECT_EQ(Int(u"Char Position"), 1);
        // Typing text keeps the set at custom, so 6 is written back.
        EXPECT_EQ(Int(u"Preselect Char"), 6);
        // The clear word empties the history; an empty text adds nothing, so only other texts are
        // checked at the front.
        if (c.typed == "<clear>") {
            EXPECT_TRUE(StoredHistory("Cleanup Char").isEmpty());
        } else if (!c.typed.isEmpty()) {
            EXPECT_EQ(StoredHistory("Cleanup Char").first(), c.typed);
        }
    }

    // Cancel writes no setting; the typed text is remembered all the same.
    CMultiCharEntryDlg cancelled;
    Answer<CMultiCharEntryDlg>(
        cancelled,
        [](CMultiCharEntryDlg& d) {
            d.TabBox()->setChecked(true);
            d.PositionChoice()->setCurrentIndex(0);
            d.SetChoice()->setCurrentIndex(1);
            d.CharBox()->setEditText("#");
        },
        false);
    // These are the values the last case's OK wrote: tab 0, position 1, set 6.
    EXPECT_EQ(Int(u"Add Tab Char"), 0);
    EXPECT_EQ(Int(u"Char Position"), 1);
    EXPECT_EQ(Int(u"Preselect Char"), 6);
    EXPECT_EQ(StoredHistory("Cleanup Char").first(), "#");
}

// ---- CSingleRowEntryDlg ----

TEST_F(DialogTest, SingleRowRefusesEmptyAndClear) {
    StoreHistory("Name The List", {"one", "two"}, "two");
    CSingleRowEntryDlg dlg;
    dlg.SetCaption("Name The List");
    dlg.SetPrompt("Please type in the name of the list");
    EXPECT_TRUE(Answer<CSingleRowEntryDlg>(
        dlg,
        [](CSingleRowEntryDlg& d) {
            EXPECT_EQ(d.TextBox()->currentText(), "two");
            // Empty and blank texts are refused: clicking OK leaves the dialog open and the
            // history untouched.
            for (const QString& refused : {QString(""), QString("   ")}) {
                d.TextBox()->setEditText(refused);
                d.OkButton()->click();
                EXPECT_NE(d.result(), QDialog::Accepted);
                EXPECT_EQ(d.TextBox()->count(), 2);
            }
            // The clear word, in any case, empties the box and its stored history at once while
            // the dialog stays open.
            d.TextBox()->setEditText("<cLeAr>");
            d.OkButton()->click();
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.TextBox()->count(), 0);
            EXPECT_EQ(d.TextBox()->currentText(), "");
            EXPECT_EQ(CSettingsStore::GetProfileInt(u"Name The List", u"Count", -1), 0);
            EXPECT_FALSE(HasKey(u"Name The List", u"1"));
            // A valid text is left in the box; the handler returning true accepts the dialog with
            // it.
            d.TextBox()->setEditText("  three  ");
        },
        true));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Trimming is on by default, so "  three  " comes back as "three".
    EXPECT_EQ(dlg.GetText(), "three");
    EXPECT_EQ(StoredHistory("Name The List"), QStringList{"three"});
    EXPECT_EQ(StoredSelection("Name The List"), "three");
}

TEST_F(DialogTest, SingleRowClearThenCancelStoresEmptySelection) {
    StoreHistory("Enter the name", {"one"}, "one");
    CSingleRowEntryDlg dlg;
    EXPECT_FALSE(Answer<CSingleRowEntryDlg>(
        dlg,
        [](CSingleRowEntryDlg& d) {
            // With no caption set, the default title also names the history section.
            EXPECT_EQ(d.windowTitle(), "Enter the name");
            d.TextBox()->setEditText("<clear>");
            d.OkButton()->click();
        },
        false));
    EXPECT_TRUE(StoredHistory("Enter the name").isEmpty());
    // The box was cleared before the cancel, so its Selection is written empty when the dialog
    // closes.
    EXPECT_EQ(StoredSelection("Enter the name"), "");
}

TEST_F(DialogTest, SingleRowTrimAndInitialText) {
    struct Case {
        bool trim;
        QString caption;
        QString result;
    };
    const QList<Case> cases = {{true, "Trimmed", "abc"}, {false, "Untrimmed", "  abc  "}};
    for (const Case& c : cases) {
        CSingleRowEntryDlg dlg;
        dlg.SetTrim(c.trim);
        // SetInitialText comes before SetCaption, which loads the history named after the caption;
        // the initial text still stands in the box.
        dlg.SetInitialText("start");
        dlg.SetCaption(c.caption);
        EXPECT_TRUE(Answer<CSingleRowEntryDlg>(
            dlg,
            [&](CSingleRowEntryDlg& d) {
                // The initial text stands in the box after the caption's history loaded.
                EXPECT_EQ(d.TextBox()->currentText(), "start");
                d.TextBox()->setEditText("  abc  ");
            },
            true));
        EXPECT_EQ(dlg.GetText(), c.result);
        // Each caption has its own section, so the accepted text is its only entry.
        EXPECT_EQ(StoredHistory(c.caption), QStringList{c.result});
        // From then on the box shows that text.
        CSingleRowEntryDlg next;
        next.SetTrim(c.trim);
        next.SetCaption(c.caption);
        // A later dialog with the same caption shows that text, loaded from the stored Selection.
        EXPECT_EQ(next.TextBox()->currentText(), c.result);
    }
}

// ---- CMenuListDlg ----

TEST_F(DialogTest, MenuListSelection) {
    const QStringList items = {"zeta", "alpha", "mid"};
    struct Case {
        int initial;
        int choose; // -2: leave as it is, -1: clear the selection
        int result;
    };
    // Out-of-range (7) and -1 initial selections return -1, as does clearing the selection before
    // OK.
    const QList<Case> cases = {{0, -2, 0}, {2, -2, 2}, {0, 1, 1}, {0, -1, -1}, {7, -2, -1}, {-1, -2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " " << c.choose);
        CMenuListDlg dlg;
        // The initial selection is set before the items and still applies once they arrive.
        dlg.SetInitialSelection(c.initial);
        dlg.SetItems(items);
        EXPECT_TRUE(Answer<CMenuListDlg>(
            dlg,
            [&](CMenuListDlg& d) {
                ASSERT_EQ(d.List()->count(), 3);
                EXPECT_EQ(d.List()->item(0)->text(), "zeta"); // not sorted
                if (c.choose == -1)
                    d.List()->clearSelection();
                else if (c.choose >= 0)
                    d.List()->setCurrentRow(c.choose);
            },
            true));
        EXPECT_EQ(dlg.GetSelection(), c.result);
    }
}

// Press, release, double click, release: what a mouse sends.
void DoubleClick(QWidget* w, QPoint pos) {
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

TEST_F(DialogTest, MenuListDoubleClick) {
    CMenuListDlg dlg;
    dlg.SetItems({"a", "b", "c"});
    // Nothing is selected at the start, so a double click on empty space has no item to accept.
    dlg.SetInitialSelection(-1);
    dlg.resize(400, 600);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QWidget* viewport = dlg.List()->viewport();
    const QRect last = dlg.List()->visualItemRect(dlg.List()->item(2));
    // A point 5 pixels above the bottom of the 600-high viewport, below the last of three items;
    // the assertion makes sure it misses every item.
    const QPoint empty(last.center().x(), viewport->height() - 5);
    ASSERT_GT(empty.y(), last.bottom());
    // Nothing selected: stays open.
    DoubleClick(viewport, empty);
    EXPECT_TRUE(dlg.isVisible());
    // The dialog was never closed, so its result is still Rejected.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // On an item: that item, as OK.
    DoubleClick(viewport, dlg.List()->visualItemRect(dlg.List()->item(1)).center());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Double-clicking an item selects it and accepts the dialog, as OK would.
    EXPECT_EQ(dlg.GetSelection(), 1);
}

TEST_F(DialogTest, ExportTargetChooser) {
    QStringList names;
    // Copied into a QStringList so the chooser's rows can be compared by index.
    for (const QString& n : COrmondDoc::ListNames())
        names << n;
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* m = static_cast<CMenuListDlg*>(d);
        EXPECT_EQ(m->windowTitle(), "Export to another list");
        EXPECT_EQ(m->findChild<QLabel*>("prompt")->text(), "Please select the list to copy to.");
        EXPECT_EQ(m->List()->count(), 5);
        EXPECT_EQ(m->List()->item(3)->text(), names[3]);
        // The chooser offers all five lists and starts on row 0.
        EXPECT_EQ(m->List()->currentRow(), 0);
        m->List()->setCurrentRow(3);
        return true;
    });
    // The chosen row is returned as the target list's index.
    EXPECT_EQ(CMenuListDlg::ChooseExportTarget(nullptr), 3);
    CModalSeam::PushDialog([](QDialog*) { return false; });
    // Cancelling returns -1.
    EXPECT_EQ(CMenuListDlg::ChooseExportTarget(nullptr), -1);
    CModalSeam::PushDialog([](QDialog* d) {
        static_cast<CMenuListDlg*>(d)->List()->clearSelection();
        return true;
    });
    // Accepting with nothing selected also returns -1.
    EXPECT_EQ(CMenuListDlg::ChooseExportTarget(nullptr), -1);
}

// ---- CKwEditDlg ----

TEST_F(DialogTest, KeywordEditExportsThroughTheChooser) {
    CKwEditDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Edit Keywords");
    EXPECT_TRUE(dlg.findChild<QLabel*>("explanation")->text().startsWith("Please edit the keyword phrases"));
    // Carriage returns are dropped, as the handler's GetText check shows.
    dlg.SetText("red shoes\r\nblue shoes\r\n");
    QString exported;
    int target = -2;
    int asked = 0;
    // The export handler returns false to keep the edit dialog open and true to let the export
    // accept it.
    dlg.SetExportHandler([&](const QString& text) {
        ++asked;
        target = CMenuListDlg::ChooseExportTarget(&dlg);
        if (target < 0)
            return false;
        exported = text;
        return true;
    });
    // Handlers run in push order: this one answers the edit dialog, and each Export click inside
    // it opens the chooser, which takes the next queued handler: the first cancels and the second
    // picks row 4.
    CModalSeam::PushDialog([&](QDialog* d) {
        auto* e = static_cast<CKwEditDlg*>(d);
        EXPECT_EQ(e->GetText(), "red shoes\nblue shoes\n");
        e->EditBox()->moveCursor(QTextCursor::End);
        e->EditBox()->insertPlainText("green shoes");
        // The chooser cancelled: the dialog stays open with the text.
        e->ExportButton()->click();
        EXPECT_NE(e->result(), QDialog::Accepted);
        e->ExportButton()->click();
        // The second export succeeds and accepts the edit dialog, so that result is the answer.
        return e->result() == QDialog::Accepted;
    });
    CModalSeam::PushDialog([](QDialog*) { return false; });
    CModalSeam::PushDialog([](QDialog* d) {
        static_cast<CMenuListDlg*>(d)->List()->setCurrentRow(4);
        return true;
    });
    EXPECT_TRUE(CModalSeam::Exec(&dlg));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(target, 4);
    // The exported text is the box text including the inserted line.
    EXPECT_EQ(exported, "red shoes\nblue shoes\ngreen shoes");

    // Close discards: the handler is never asked.
    CKwEditDlg closed;
    // The comma expression counts the call and returns true.
    closed.SetExportHandler([&](const QString&) { return ++asked, true; });
    CModalSeam::PushDialog([](QDialog* d) {
        static_cast<CKwEditDlg*>(d)->CloseButton()->click();
        return d->result() == QDialog::Accepted;
    });
    // Close rejects the dialog without calling the export handler, so the count stays 2.
    EXPECT_FALSE(CModalSeam::Exec(&closed));
    EXPECT_EQ(asked, 2);
}

} // namespace

// A message may quote a fetched page: the box shows it as plain text, never
// as markup.
TEST(ModalSeamMessages, ShowTheirTextAsPlainText) {
    // A plain test outside the fixture: test mode off makes Message show a real QMessageBox.
    CModalSeam::Reset();
    CModalSeam::SetTestMode(false);
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer closer;
    // Message blocks until its box closes, so a timer polling every 10 ms finds the modal box,
    // records its format and text, and accepts it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            shown = box->text();
            box->accept();
        }
    });
    closer.start(10);
    // The text holds tags and an entity; it must come back unchanged with the box set to plain
    // text.
    const QString text = QStringLiteral("<img src=x><b>Page</b> said &amp;");
    CModalSeam::Message(nullptr, text, CModalSeam::OkOnly, CModalSeam::Warning);
    // Stopped before Reset so the timer cannot fire after the box has gone.
    closer.stop();
    CModalSeam::Reset();
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, text);
}
