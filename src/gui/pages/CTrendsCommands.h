#pragma once

#include "core/pages/TrendsPage.h"
#include "core/util/CDateValue.h"
#include "gui/command/CCommandTarget.h"
#include "gui/command/CommandIds.h"

#include <QPointer>

#include <optional>

class QComboBox;
class QDateEdit;
class QWidget;

// The controls of the "Trends" tab: the source box (32862), the region box
// (32859), the date picker (32865), "Set Today's Date" (32866) and "Retrieve
// Data" (32863), and the restored date at the end of start-up (2277). A
// frame-level target on the command route; the trends client of the core
// does the work.
class CTrendsCommands : public CCommandTarget {
public:
    CTrendsCommands();

    // The choice of the controls: none without a frame or its controls, with
    // no region selected or a date that cannot be read.
    static std::optional<TrendsSelection> GetTrendsSelection();
    // Writes the choice to the settings when the date can be read.
    static void SaveTrendsSelection();
    // Sets the date picker from the remembered date of the current source.
    static void RestoreTrendsDate();

    // The heartbeat's date polling: a date changed in the picker is shown and
    // remembered within one beat.
    void PollTrendsDate();

    // Puts the date polling on the heartbeat of the running frame, once per
    // frame.
    void AttachToFrame();

    static QComboBox* SourceBox();
    static QComboBox* RegionBox();
    static QDateEdit* DatePicker();

private:
    void OnSourceChanged();
    void OnRegionChanged();
    void OnRetrieveData();
    void OnSetTodaysDate();
    static bool HasTrendsView();
    static bool PickerShowsToday();

    // The date the polling saw last; not usable until the first beat.
    CDateValue m_lastSeenDate;
    QPointer<QWidget> m_pFrameWindow;
};
