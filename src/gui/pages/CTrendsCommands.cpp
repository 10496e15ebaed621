/*
 * Drives the Trends ribbon tab: the source and region combo boxes, the date picker, and the
 * Retrieve and Set Today commands. The controls are looked up through the ribbon on every call,
 * because the tab is built on first use and they do not exist before then. Once startup is
 * complete the object attaches to the frame and restores the saved date, either at once or when
 * the tab is built. From then on, a heartbeat poll compares the picked date with m_lastSeenDate
 * and, when it changes, updates the views and saves the selection. A source or region change
 * updates the views and saves the selection directly.
 */
#include "gui/pages/CTrendsCommands.h"

#include "core/pages/TrendsClient.h"
#include "core/util/DateText.h"
#include "gui/command/CCommandRouter.h"
#include "gui/command/IFrameServices.h"
#include "gui/ribbon/CRibbonBar.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QTime>

#include <memory>

namespace {

CRibbonBar* Ribbon() {
    IFrameServices* frame = IFrameServices::Instance();
    return frame ? frame->Ribbon() : nullptr;
}

// With no picker, or an invalid date, this yields a default CDateValue, which callers test with
// IsValid.
CDateValue PickedDate(const QDateEdit* picker) {
    const QDate day = picker ? picker->date() : QDate();
    return day.isValid() ? CDateValue::FromYmd(day.year(), day.month(), day.day()) : CDateValue();
}

// Gives a null QDate when the value is invalid or the OLE conversion fails; SetPicker then leaves
// the picker unchanged.
QDate DayOf(const CDateValue& date) {
    QDate day;
    QTime time;
    return date.IsValid() && OleDate::ToDateAndTime(date.GetOleDate(), day, time) ? day : QDate();
}

void SetPicker(QDateEdit* picker, const CDateValue& date) {
    const QDate day = DayOf(date);
    if (picker && day.isValid())
        picker->setDate(day);
}

} // namespace

CTrendsCommands::CTrendsCommands() {
    OnCommand(CommandIds::TrendsSourceBox, [this] { OnSourceChanged(); });
    OnCommand(CommandIds::TrendsRegionBox, [this] { OnRegionChanged(); });
    OnCommand(CommandIds::TrendsRetrieve, [this] { OnRetrieveData(); });
    // Set Today is disabled only when a Trends view exists and its picker already shows today.
    OnCommand(
        CommandIds::TrendsSetToday, [this] { OnSetTodaysDate(); },
        [](CCmdUI& ui) { ui.Enable(!(HasTrendsView() && DatePicker() && PickerShowsToday())); });
    OnCommand(CommandIds::StartupComplete, [this] {
        AttachToFrame();
        // The Trends tab is built on first use: its date is restored then.
        CRibbonBar* ribbon = Ribbon();
        // When there is no ribbon, or the tab is already built, the date is restored now.
        if (!ribbon || ribbon->ControlsBuilt(CommandIds::TrendsDatePicker)) {
            RestoreTrendsDate();
            return;
        }
        // The shared connection lets the slot disconnect itself. PageBuilt signals for other pages
        // keep it connected until the Trends picker exists, so the date is restored once.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(ribbon, &CRibbonBar::PageBuilt, ribbon, [this, ribbon, once] {
            if (!ribbon->ControlsBuilt(CommandIds::TrendsDatePicker))
                return;
            QObject::disconnect(*once);
            RestoreTrendsDate();
        });
    });
}

QComboBox* CTrendsCommands::SourceBox() {
    CRibbonBar* ribbon = Ribbon();
    return ribbon ? ribbon->ComboBox(CommandIds::TrendsSourceBox) : nullptr;
}

QComboBox* CTrendsCommands::RegionBox() {
    CRibbonBar* ribbon = Ribbon();
    return ribbon ? ribbon->ComboBox(CommandIds::TrendsRegionBox) : nullptr;
}

QDateEdit* CTrendsCommands::DatePicker() {
    CRibbonBar* ribbon = Ribbon();
    return ribbon ? ribbon->DatePicker(CommandIds::TrendsDatePicker) : nullptr;
}

bool CTrendsCommands::HasTrendsView() {
    IFrameServices* frame = IFrameServices::Instance();
    return frame && frame->FindDocumentView(ViewKind::Trends);
}

bool CTrendsCommands::PickerShowsToday() {
    const QDateEdit* picker = DatePicker();
    return picker && picker->date() == QDate::currentDate();
}

std::optional<TrendsSelection> CTrendsCommands::GetTrendsSelection() {
    const QComboBox* source = SourceBox();
    const QComboBox* regions = RegionBox();
    const QDateEdit* picker = DatePicker();
    if (!source || !regions || !picker)
        return std::nullopt;
    QStringList entries;
    // All region texts are passed in order, so the selection can turn the current index into its
    // text.
    entries.reserve(regions->count());
    for (int i = 0; i < regions->count(); ++i)
        entries << regions->itemText(i);
    return ::GetTrendsSelection(source->currentIndex(), entries, regions->currentIndex(), PickedDate(picker));
}

void CTrendsCommands::SaveTrendsSelection() {
    const QComboBox* source = SourceBox();
    const QComboBox* regions = RegionBox();
    const CDateValue date = PickedDate(DatePicker());
    // Nothing is saved while a control is missing or the picked date is invalid.
    if (!source || !regions || !date.IsValid())
        return;
    ::SaveTrendsSelection(source->currentIndex(), regions->currentIndex(), date);
}

void CTrendsCommands::RestoreTrendsDate() {
    QDateEdit* picker = DatePicker();
    const QComboBox* source = SourceBox();
    if (!picker)
        return;
    // Without a source box, the date saved for kTopTrendsSource is restored.
    if (const auto date = ::RestoreTrendsDate(source ? source->currentIndex() : kTopTrendsSource))
        SetPicker(picker, *date);
}

void CTrendsCommands::AttachToFrame() {
    IFrameServices* frame = IFrameServices::Instance();
    // One heartbeat handler per frame window. A new window resets m_lastSeenDate, so its first
    // poll counts as a change.
    if (!frame || !frame->Window() || m_pFrameWindow == frame->Window())
        return;
    m_pFrameWindow = frame->Window();
    m_lastSeenDate = CDateValue();
    frame->AddHeartbeatHandler([this] { PollTrendsDate(); });
}

void CTrendsCommands::PollTrendsDate() {
    // A Trends tab not built yet has no date to follow; it starts on today.
    if (CRibbonBar* ribbon = Ribbon(); ribbon && !ribbon->ControlsBuilt(CommandIds::TrendsDatePicker))
        return;
    IFrameServices* frame = IFrameServices::Instance();
    QDateEdit* picker = DatePicker();
    // The latest day to pick is today, also after midnight.
    if (picker && picker->maximumDate() != QDate::currentDate())
        picker->setMaximumDate(QDate::currentDate());
    // The maximum date is kept current even without a Trends view; the views are updated only when
    // one exists.
    if (!frame || !HasTrendsView() || !picker)
        return;
    const CDateValue picked = PickedDate(picker);
    if (!picked.IsValid())
        return;
    // Skipped when the last date seen is usable and the picked date either equals it or is not
    // usable. So the first poll after attaching (last date empty) always updates, and a move to an
    // unusable date changes nothing.
    if (IsUsableDate(m_lastSeenDate) && (picked == m_lastSeenDate || !IsUsableDate(picked)))
        return;
    frame->UpdateAllViews();
    m_lastSeenDate = picked;
    SaveTrendsSelection();
}

void CTrendsCommands::OnSourceChanged() {
    AttachToFrame();
    QComboBox* source = SourceBox();
    QComboBox* regions = RegionBox();
    IFrameServices* frame = IFrameServices::Instance();
    if (!source || !frame)
        return;
    const int index = source->currentIndex();
    const SavedTrendsChoice saved = ReadTrendsChoice(index);
    // The saved date is applied only when it parses; otherwise the picker keeps its date.
    if (const auto date = ParseTrendsDate(saved.strDate))
        SetPicker(DatePicker(), *date);
    if (regions) {
        regions->clear();
        regions->addItems(TrendsRegions(index));
        // The feed's countries are longer than the table's regions.
        CRibbonBar::WidenToLongestEntry(regions);
        // The saved region is restored when it is within the new list; otherwise no region is
        // selected (-1).
        regions->setCurrentIndex(saved.nRegion >= 0 && saved.nRegion < regions->count() ? saved.nRegion : -1);
    }
    if (HasTrendsView())
        frame->UpdateAllViews();
    SaveTrendsSelection();
}

void CTrendsCommands::OnRegionChanged() {
    AttachToFrame();
    IFrameServices* frame = IFrameServices::Instance();
    if (frame && HasTrendsView())
        frame->UpdateAllViews();
    SaveTrendsSelection();
}

void CTrendsCommands::OnRetrieveData() {
    AttachToFrame();
    IFrameServices* frame = IFrameServices::Instance();
    const auto selection = GetTrendsSelection();
    if (!frame || !frame->Requests() || !selection)
        return;
    // Refusals show their own message. A queued request, new or already queued, shows the source,
    // region and day.
    switch (const TrendsRequestResult result = RequestTrends(*frame->Requests(), *selection)) {
    case TrendsRequestResult::NoServiceAddress:
    case TrendsRequestResult::SearchesNeedService:
    case TrendsRequestResult::NoCountry:
    case TrendsRequestResult::OnlyToday:
        frame->SetStatusMessage(TrendsRequestMessage(result));
        break;
    case TrendsRequestResult::Queued:
    case TrendsRequestResult::AlreadyQueued:
        frame->SetStatusMessage(QStringLiteral("Requested %1 for %2, %3")
                                    .arg(TrendsSourceFor(selection->nSource).entry.toString(),
                                         selection->strRegion, TrendsDayText(selection->date)));
        break;
    }
}

void CTrendsCommands::OnSetTodaysDate() {
    QDateEdit* picker = DatePicker();
    if (!HasTrendsView() || !picker || PickerShowsToday())
        return;
    // The maximum is raised before the date is set, so today lies within the picker's range.
    picker->setMaximumDate(QDate::currentDate());
    picker->setDate(QDate::currentDate());
    // Shown at once rather than at the next beat.
    PollTrendsDate();
    // Refreshes the command states, so Set Today turns disabled now that the picker shows today.
    CCommandRouter::Instance().RequestUpdate();
}
