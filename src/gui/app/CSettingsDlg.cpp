/*
 * A modal dialog over four tab pages that edits values from the settings store. Each value is a
 * Field: a section and key, a default, and the editor widgets (one or more line edits, a spin box,
 * or a seconds box for a host pause). Fields shown together share a Row that holds the
 * "set/default" label and a Reset button. The Add*Field calls build fields from what is stored,
 * AddRow ties them to a Row, and Edited/ShowState/UpdateOk keep labels, problem lines and the OK
 * button current after each change. Commit, run from accept, deletes keys that went back to
 * default and writes only values that differ from what is stored.
 */
#include "gui/app/CSettingsDlg.h"

#include "core/app/CSettingsStore.h"
#include "core/app/ServiceAddresses.h"
#include "core/app/SettingsKeys.h"
#include "core/fetch/HostPacing.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/DialogLayout.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kDefault = QStringLiteral("default");
// Caption of every Row's Reset button.
const QString kReset = QStringLiteral("Reset");
// Frame put on each copy of an address that has a problem; cleared again once the address passes.
const QString kProblemStyle = QStringLiteral("QLineEdit { border: 1px solid #c00000; }");

// Turns an empty default into a visible word, so a service that is off by default reads "default:
// empty".
QString ShownDefault(const QString& text) {
    return text.isEmpty() ? QStringLiteral("empty") : text;
}

} // namespace

// One stored value. useDefault means "not stored": Commit removes the key rather than writing the
// default. Address fields carry edits and problem; number fields carry spin; pause fields carry
// pause, secondsKey and defMs.
struct CSettingsDlg::Field {
    QString section;
    QString key;
    bool number = false;
    QString defText;
    qint32 defNumber = 0;
    bool useDefault = true;
    const ServiceAddresses::Service* service = nullptr;
    // Chosen on the Trends page: empty is not allowed then.
    bool needed = false;
    // An address may show on two pages; every copy holds the same text.
    QList<QLineEdit*> edits;
    QSpinBox* spin = nullptr;
    // A part of a host's pause, in seconds: stored in milliseconds (that key
    // wins), read from the seconds key when only that one is set.
    QDoubleSpinBox* pause = nullptr;
    QString secondsKey;
    qint64 defMs = 0;
    QLabel* problem = nullptr;
    Row* row = nullptr;

    // Number and pause fields have no edits and give a null string here.
    QString Text() const { return edits.isEmpty() ? QString() : edits.first()->text(); }
    // The Trends page's "needed" check comes first; only then is the address checked against its
    // service's rules, and an address with no known service is never reported.
    QString Problem() const {
        if (needed && Text().isEmpty())
            return QStringLiteral("Give the service's address, or choose the feed.");
        return service ? ServiceAddresses::Problem(*service, Text()) : QString();
    }
    // The signal blockers stop valueChanged from reaching Edited, which would turn useDefault back
    // to false right after Reset set it. setText on a line edit does not emit textEdited, so the
    // edits need no blocker.
    void ShowDefault() {
        if (spin) {
            const QSignalBlocker block(spin);
            spin->setValue(defNumber);
        }
        if (pause) {
            const QSignalBlocker block(pause);
            pause->setValue(double(defMs) / 1000);
        }
        for (QLineEdit* e : edits)
            e->setText(defText);
    }
};

// Fields that share one "set/default" label and one Reset button, such as a host's minimum and
// maximum pause.
struct CSettingsDlg::Row {
    QList<Field*> fields;
    QString defaultText;
    QLabel* state = nullptr;
    QToolButton* reset = nullptr;
};

CSettingsDlg::CSettingsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Settings"));
    setObjectName(QStringLiteral("settingsDialog"));
    auto* layout = new QVBoxLayout(this);
    DialogLayout::SetDialogSpacing(this, layout);
    m_pPages = new QTabWidget(this);
    m_pPages->setObjectName(QStringLiteral("settingsPages"));
    m_pPages->addTab(MakeServicesPage(), QStringLiteral("Services"));
    m_pPages->addTab(MakePacingPage(), QStringLiteral("Pacing"));
    m_pPages->addTab(MakeNetworkPage(), QStringLiteral("Network"));
    // The Trends page looks up the trends address fields before adding its own copies and uses
    // them without a null check, so it has to be built after the Services page, which adds a field
    // for each service.
    m_pPages->addTab(MakeTrendsPage(), QStringLiteral("Trends"));
    layout->addWidget(m_pPages, 1);
    auto* path = new QLabel(QStringLiteral("Stored in %1").arg(CSettingsStore::FilePath()), this);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->setWordWrap(true);
    layout->addWidget(path);
    QPushButton* cancel = nullptr;
    DialogLayout::AddOkCancelRow(this, layout, &m_pOk, &cancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected once the pages have set their boxes up: only a user's change is an edit.
    for (const auto& f : m_fields) {
        if (f->spin)
            connect(f->spin, &QSpinBox::valueChanged, this, [this, raw = f.get()] { Edited(raw); });
        if (f->pause)
            connect(f->pause, &QDoubleSpinBox::valueChanged, this, [this, raw = f.get()] { Edited(raw); });
    }
    // Gives every label its first text; until now no row has shown a state.
    for (const auto& row : m_rows)
        ShowState(row.get());
    // Checks the addresses loaded from the store, so the dialog can open with OK disabled and
    // problem lines visible.
    UpdateOk();
    resize(DialogLayout::DluSize(this, 420, 300));
}

CSettingsDlg::~CSettingsDlg() = default;

// Linear search with ASCII case folding on both section and key. A pause field also matches its
// seconds key, so either of a host's keys finds the same field. The first match wins.
CSettingsDlg::Field* CSettingsDlg::FindField(QStringView section, QStringView key) const {
    for (const auto& f : m_fields)
        if (AsciiCase::Equal(f->section, section) &&
            (AsciiCase::Equal(f->key, key) ||
             (!f->secondsKey.isEmpty() && AsciiCase::Equal(f->secondsKey, key))))
            return f.get();
    return nullptr;
}

// A second call with the same key adds another line edit to the existing field instead of a new
// field. Typing in any copy copies the text to the others. Because setText does not emit
// textEdited, copying never loops. A key with no known service keeps the key as given, gets no
// default and is never checked.
CSettingsDlg::Field* CSettingsDlg::AddAddressField(QStringView key) {
    if (Field* existing = FindField(SettingsKeys::kServiceAddresses, key)) {
        // A second copy of the same address, kept in step with the first.
        auto* edit = new QLineEdit(existing->Text(), this);
        existing->edits.append(edit);
        connect(edit, &QLineEdit::textEdited, this, [this, existing, edit](const QString& text) {
            for (QLineEdit* other : existing->edits)
                if (other != edit)
                    other->setText(text);
            Edited(existing);
        });
        return existing;
    }
    const ServiceAddresses::Service* service = ServiceAddresses::Find(key);
    auto f = std::make_shared<Field>();
    f->section = SettingsKeys::kServiceAddresses.toString();
    f->key = service ? service->key->key.toString() : key.toString();
    f->service = service;
    f->defText = service ? service->key->def.toString() : QString();
    // Set means present in the store, even when the stored text equals the default.
    f->useDefault = !CSettingsStore::GetProfileValue(f->section, f->key).has_value();
    auto* edit = new QLineEdit(CSettingsStore::GetProfileString(f->section, f->key, f->defText), this);
    edit->setObjectName(QStringLiteral("address:") + f->key);
    edit->setAccessibleName(f->key);
    // With no default the empty box reads "(off)".
    edit->setPlaceholderText(f->defText.isEmpty() ? QStringLiteral("(off)") : f->defText);
    f->edits.append(edit);
    f->problem = new QLabel(this);
    f->problem->setObjectName(QStringLiteral("problem:") + f->key);
    f->problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    f->problem->hide();
    Field* raw = f.get();
    connect(edit, &QLineEdit::textEdited, this, [this, raw, edit](const QString& text) {
        for (QLineEdit* other : raw->edits)
            if (other != edit)
                other->setText(text);
        Edited(raw);
    });
    m_fields.append(f);
    return raw;
}

// A number value shown in a spin box. A stored value outside min..max is clamped by the spin box,
// e.g. 100 connections with max 64 shows 64, and 64 is written if the user then edits it.
CSettingsDlg::Field* CSettingsDlg::AddNumberField(QStringView section, QStringView key, qint32 def, int min,
                                                  int max) {
    auto f = std::make_shared<Field>();
    f->section = section.toString();
    f->key = key.toString();
    f->number = true;
    f->defNumber = def;
    // Both pause keys are checked here, and either one being stored counts as set.
    f->useDefault = !CSettingsStore::GetProfileValue(f->section, f->key).has_value();
    f->spin = new QSpinBox(this);
    f->spin->setRange(min, max);
    f->spin->setValue(CSettingsStore::GetProfileInt(f->section, f->key, def));
    f->spin->setObjectName(QStringLiteral("number:%1/%2").arg(f->section, f->key));
    f->spin->setAccessibleName(QStringLiteral("%1 %2").arg(f->section, f->key));
    m_fields.append(f);
    return f.get();
}

// One half of a host's pause, edited in seconds and written in milliseconds under the ms key.
// currentMs is the pause in effect now, and defMs is what Reset shows, e.g. 1500 ms appears as
// 1.50 s.
CSettingsDlg::Field* CSettingsDlg::AddPauseField(const QString& host, bool max, qint64 currentMs,
                                                 qint64 defMs) {
    const SettingsKeys::IntKey& ms =
        max ? SettingsKeys::ConnectionMaxWaitMs : SettingsKeys::ConnectionMinWaitMs;
    const SettingsKeys::IntKey& seconds =
        max ? SettingsKeys::ConnectionMaxWait : SettingsKeys::ConnectionMinWait;
    auto f = std::make_shared<Field>();
    f->section = host;
    f->key = ms.key.toString();
    f->secondsKey = seconds.key.toString();
    f->number = true;
    f->defMs = defMs;
    f->useDefault = !CSettingsStore::GetProfileValue(host, f->key) &&
                    !CSettingsStore::GetProfileValue(host, f->secondsKey);
    f->pause = new QDoubleSpinBox(this);
    // Between 0 s and one hour, to two decimals, so the smallest step written is 10 ms.
    f->pause->setRange(0, 3600);
    f->pause->setDecimals(2);
    f->pause->setSingleStep(0.1);
    f->pause->setSuffix(QStringLiteral(" s"));
    f->pause->setValue(double(currentMs) / 1000);
    f->pause->setObjectName(QStringLiteral("pause:%1/%2").arg(host, seconds.key));
    f->pause->setAccessibleName(QStringLiteral("%1 %2").arg(host, seconds.key));
    m_fields.append(f);
    return f.get();
}

// fields must not be empty: the object names come from the first field. Reset returns every field
// in the row to its default at once.
CSettingsDlg::Row* CSettingsDlg::AddRow(const QList<Field*>& fields, const QString& defaultText) {
    auto row = std::make_shared<Row>();
    row->fields = fields;
    row->defaultText = defaultText;
    row->state = new QLabel(this);
    row->state->setObjectName(
        QStringLiteral("state:%1/%2").arg(fields.first()->section, fields.first()->key));
    row->reset = new QToolButton(this);
    row->reset->setText(kReset);
    row->reset->setObjectName(
        QStringLiteral("reset:%1/%2").arg(fields.first()->section, fields.first()->key));
    Row* raw = row.get();
    connect(row->reset, &QToolButton::clicked, this, [this, raw] {
        for (Field* f : raw->fields) {
            f->useDefault = true;
            f->ShowDefault();
        }
        ShowState(raw);
        UpdateOk();
    });
    // Lets Edited find the row whose label must change.
    for (Field* f : fields)
        f->row = raw;
    m_rows.append(row);
    return raw;
}

// Runs on every user change. Any change counts as set, even typing the default back in. Only
// Reset, or choosing the feed on the Trends page, clears it.
void CSettingsDlg::Edited(Field* f) {
    f->useDefault = false;
    if (f->row)
        ShowState(f->row);
    UpdateOk();
}

// A row is set when any of its fields is stored. For example, a host whose minimum was reset but
// whose maximum was edited still reads "set · default: …", bold, with Reset enabled.
void CSettingsDlg::ShowState(Row* row) {
    bool set = false;
    for (Field* f : row->fields)
        set = set || !f->useDefault;
    // The tooltip repeats the text because a label on the Services page may be cut short.
    row->state->setText(set ? QStringLiteral("set · default: %1").arg(row->defaultText)
                            : QStringLiteral("default: %1").arg(row->defaultText));
    row->state->setToolTip(row->state->text());
    QFont font = row->state->font();
    font.setBold(set);
    row->state->setFont(font);
    row->reset->setEnabled(set);
}

// Checks every field on each call, not only the one that changed, and shows or hides each problem
// line. OK is enabled only when no field reports a problem.
void CSettingsDlg::UpdateOk() {
    bool ok = true;
    for (const auto& f : m_fields) {
        const QString problem = f->Problem();
        if (f->problem) {
            f->problem->setText(problem);
            f->problem->setVisible(!problem.isEmpty());
        }
        for (QLineEdit* e : f->edits)
            e->setStyleSheet(problem.isEmpty() ? QString() : kProblemStyle);
        // The Trends page has its own problem line for the service address, which mirrors the one
        // on the Services page.
        if (f.get() == m_pTrendsService) {
            m_trendsProblem->setText(problem);
            m_trendsProblem->setVisible(!problem.isEmpty());
        }
        ok = ok && problem.isEmpty();
    }
    if (m_pOk)
        m_pOk->setEnabled(ok);
}

// Each service takes three grid rows: caption, edit and Reset; the state line; and the problem
// line. The first service uses rows 0 to 2, and the next starts at 3.
QWidget* CSettingsDlg::MakeServicesPage() {
    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    int r = 0;
    for (const ServiceAddresses::Service& s : ServiceAddresses::All()) {
        Field* f = AddAddressField(s.key->key);
        Row* row = AddRow({f}, ShownDefault(f->defText));
        auto* caption = new QLabel(f->key + QLatin1Char(':'), inner);
        caption->setBuddy(f->edits.first());
        grid->addWidget(caption, r, 0);
        grid->addWidget(f->edits.first(), r, 1);
        grid->addWidget(row->reset, r, 2);
        grid->addWidget(row->state, r + 1, 1);
        grid->addWidget(f->problem, r + 2, 1);
        row->state->setStyleSheet(QStringLiteral("color: palette(dark);"));
        // A long default (a whole address) may be cut; its tip shows it whole.
        row->state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        f->problem->setWordWrap(true);
        r += 3;
    }
    grid->setColumnStretch(1, 1);
    // Stretches the empty row after the last service so the rows stay at the top when the page is
    // taller than they need.
    grid->setRowStretch(r, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// The connection limit in a form, then one grid row per paced host with its minimum and maximum
// pause sharing a single Row and Reset.
QWidget* CSettingsDlg::MakePacingPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* limits = new QFormLayout;
    Field* limit = AddNumberField(SettingsKeys::MaxSimulHttpConnections.section,
                                  SettingsKeys::MaxSimulHttpConnections.key,
                                  SettingsKeys::MaxSimulHttpConnections.def, 1, 64);
    Row* limitRow = AddRow({limit}, QString::number(limit->defNumber));
    auto* limitLine = new QHBoxLayout;
    limitLine->addWidget(limit->spin);
    limitLine->addWidget(limitRow->state, 1);
    limitLine->addWidget(limitRow->reset);
    limits->addRow(QStringLiteral("Connections at once:"), limitLine);
    layout->addLayout(limits);

    auto* note =
        new QLabel(QStringLiteral("Before each request to a host the program waits the minimum, plus a "
                                  "random part below the maximum, after the host's last answer."),
                   page);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    grid->addWidget(new QLabel(QStringLiteral("Host"), inner), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Min Wait"), inner), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max Wait"), inner), 0, 2);
    int r = 1;
    // Seconds with up to six significant digits and no trailing zeros, e.g. defaults of 1500 and
    // 3000 ms read "1.5 / 3 s".
    auto seconds = [](qint64 ms) { return QString::number(double(ms) / 1000, 'g', 6); };
    for (const QString& host : ServiceAddresses::PacedHosts()) {
        const HostPause now = HostPauseFor(host);
        const HostPause def = DefaultHostPause(host);
        Field* min = AddPauseField(host, false, now.minMs, def.minMs);
        Field* max = AddPauseField(host, true, now.maxMs, def.maxMs);
        Row* row =
            AddRow({min, max}, QStringLiteral("%1 / %2 s").arg(seconds(def.minMs), seconds(def.maxMs)));
        grid->addWidget(new QLabel(host, inner), r, 0);
        grid->addWidget(min->pause, r, 1);
        grid->addWidget(max->pause, r, 2);
        grid->addWidget(row->state, r, 3);
        grid->addWidget(row->reset, r, 4);
        ++r;
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(r, 1);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);
    return page;
}

// Both limits allow 0, which the spin box shows as its special text ("none", "no cap") instead of
// a number. The time-out goes up to 24 × 3600 = 86400 s.
QWidget* CSettingsDlg::MakeNetworkPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const struct {
        const SettingsKeys::IntKey* key;
        QString caption;
        QString suffix;
        QString none;
        int max;
    } numbers[] = {
        {&SettingsKeys::HttpTimeout, QStringLiteral("Time-out of a request:"), QStringLiteral(" s"),
         QStringLiteral("none"), 24 * 3600},
        {&SettingsKeys::MaxPageSize, QStringLiteral("Largest page taken:"), QStringLiteral(" MB"),
         QStringLiteral("no cap"), 2047},
    };
    for (const auto& n : numbers) {
        Field* f = AddNumberField(n.key->section, n.key->key, n.key->def, 0, n.max);
        f->spin->setSuffix(n.suffix);
        f->spin->setSpecialValueText(n.none);
        Row* row = AddRow({f}, QString::number(f->defNumber) + n.suffix);
        auto* line = new QHBoxLayout;
        line->addWidget(f->spin);
        line->addWidget(row->state, 1);
        line->addWidget(row->reset);
        form->addRow(n.caption, line);
    }
    return page;
}

// Second copies of the feed and service address edits, placed under a choice between them.
// edits.last() is the copy just added here, and the Services page keeps the first.
QWidget* CSettingsDlg::MakeTrendsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    Field* service = FindField(SettingsKeys::kServiceAddresses, SettingsKeys::ServiceTrends.key);
    Field* feed = FindField(SettingsKeys::kServiceAddresses, SettingsKeys::ServiceTrendsFeed.key);
    AddAddressField(SettingsKeys::ServiceTrendsFeed.key);
    AddAddressField(SettingsKeys::ServiceTrends.key);
    QLineEdit* feedEdit = feed->edits.last();
    QLineEdit* serviceEdit = service->edits.last();
    feedEdit->setObjectName(QStringLiteral("trendsFeedAddress"));
    serviceEdit->setObjectName(QStringLiteral("trendsServiceAddress"));

    m_pFeedChoice =
        new QRadioButton(QStringLiteral("Today's trending searches per country, from the feed at:"), page);
    m_pServiceChoice = new QRadioButton(QStringLiteral("A trends service at (the query is appended):"), page);
    auto* group = new QButtonGroup(page);
    group->addButton(m_pFeedChoice);
    group->addButton(m_pServiceChoice);
    layout->addWidget(m_pFeedChoice);
    layout->addWidget(feedEdit);
    layout->addWidget(m_pServiceChoice);
    layout->addWidget(serviceEdit);
    auto* note =
        new QLabel(QStringLiteral("Both addresses are also on the Services page, as \"%1\" and \"%2\".")
                       .arg(feed->key, service->key),
                   page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    // The service is chosen when its address is not empty, otherwise the feed.
    const bool useService = !service->Text().isEmpty();
    (useService ? m_pServiceChoice : m_pFeedChoice)->setChecked(true);
    // Only this page's copy is disabled, and the Services page copy stays editable.
    serviceEdit->setEnabled(useService);
    // Choosing the feed empties the service address; the address typed
    // before comes back when the service is chosen again.
    auto remembered = std::make_shared<QString>(service->Text());
    auto* problem = new QLabel(page);
    problem->setStyleSheet(QStringLiteral("color: #c00000;"));
    problem->hide();
    // Puts the problem line directly under the service address.
    layout->insertWidget(layout->indexOf(serviceEdit) + 1, problem);
    m_trendsProblem = problem;
    m_pTrendsService = service;
    // While the service is chosen, an empty address is a problem that keeps OK disabled.
    service->needed = useService;
    // toggled fires on both the feed button turning on and turning off, so one handler covers both
    // choices. Choosing the feed saves any typed address, empties every copy and, rather than
    // calling Edited, leaves the value at default only when the default is itself empty. Otherwise
    // the empty text must be stored to switch the service off. Choosing the service restores the
    // saved text and marks it edited.
    connect(m_pFeedChoice, &QRadioButton::toggled, this, [=, this](bool feedChosen) {
        serviceEdit->setEnabled(!feedChosen);
        service->needed = !feedChosen;
        if (feedChosen) {
            if (!service->Text().isEmpty())
                *remembered = service->Text();
            for (QLineEdit* e : service->edits)
                e->setText(QString());
            // For example, a service with a non-empty default gets useDefault false, so Commit
            // stores "" instead of removing the key.
            service->useDefault = service->defText.isEmpty();
            if (service->row)
                ShowState(service->row);
        } else {
            for (QLineEdit* e : service->edits)
                e->setText(*remembered);
            serviceEdit->setFocus();
            Edited(service);
        }
        UpdateOk();
    });
    return page;
}

// Returns the first copy, which is the Services page editor.
QLineEdit* CSettingsDlg::AddressEdit(QStringView key) const {
    const Field* f = FindField(SettingsKeys::kServiceAddresses, key);
    return f && !f->edits.isEmpty() ? f->edits.first() : nullptr;
}

QSpinBox* CSettingsDlg::NumberBox(QStringView section, QStringView key) const {
    const Field* f = FindField(section, key);
    return f ? f->spin : nullptr;
}

// Looks the field up by its ms key. FindField would also accept the seconds key.
QDoubleSpinBox* CSettingsDlg::PauseBox(QStringView host, bool max) const {
    const Field* f =
        FindField(host, max ? SettingsKeys::ConnectionMaxWaitMs.key : SettingsKeys::ConnectionMinWaitMs.key);
    return f ? f->pause : nullptr;
}

QAbstractButton* CSettingsDlg::ResetButton(QStringView section, QStringView key) const {
    const Field* f = FindField(section, key);
    return f && f->row ? f->row->reset : nullptr;
}

QLabel* CSettingsDlg::StateLabel(QStringView section, QStringView key) const {
    const Field* f = FindField(section, key);
    return f && f->row ? f->row->state : nullptr;
}

// Only address fields have a problem line, so other fields give null.
QLabel* CSettingsDlg::ProblemLabel(QStringView key) const {
    const Field* f = FindField(SettingsKeys::kServiceAddresses, key);
    return f ? f->problem : nullptr;
}

// Writes fields in the order they were added. Writing stops at no failure: each write runs before
// "&& ok", so a failed write never skips a later one, and the result is false if any delete or
// write failed.
bool CSettingsDlg::Commit() {
    bool ok = true;
    for (const auto& f : m_fields) {
        if (f->useDefault) {
            // Back to the default: a pause's seconds key goes too.
            for (const QString& key : {f->key, f->secondsKey})
                if (!key.isEmpty() && CSettingsStore::GetProfileValue(f->section, key))
                    ok = CSettingsStore::DeleteProfileKey(f->section, key) && ok;
            continue;
        }
        const std::optional<CSettingsStore::Value> stored =
            CSettingsStore::GetProfileValue(f->section, f->key);
        if (f->number) {
            // Seconds are rounded to whole milliseconds, e.g. 1.23 s gives qRound64(1230.0) =
            // 1230.
            const qint32 value =
                f->pause ? qint32(qRound64(f->pause->value() * 1000)) : qint32(f->spin->value());
            // Skips the write when the store already holds the same int, so the file changes only
            // for real edits.
            if (!stored || !std::holds_alternative<qint32>(*stored) || std::get<qint32>(*stored) != value)
                ok = CSettingsStore::WriteProfileInt(f->section, f->key, value) && ok;
        } else {
            // An empty address stays stored: it turns the service off.
            const QString value = f->Text().isNull() ? QStringLiteral("") : f->Text();
            if (!stored || !std::holds_alternative<QString>(*stored) || std::get<QString>(*stored) != value)
                ok = CSettingsStore::WriteProfileString(f->section, f->key, value) && ok;
        }
    }
    return ok;
}

void CSettingsDlg::accept() {
    // On failure the dialog stays open with its values. Writes that succeeded in the same Commit
    // stay in the store.
    if (!Commit()) {
        CModalSeam::Message(this, QStringLiteral("Could not write %1.").arg(CSettingsStore::FilePath()),
                            CModalSeam::OkOnly, CModalSeam::Warning);
        return;
    }
    QDialog::accept();
}
