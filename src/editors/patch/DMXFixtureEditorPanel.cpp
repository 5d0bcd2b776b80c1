#include "DMXFixtureEditorPanel.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "AddFixtureWindow.h"
#include "App.h"
#include "AsyncItem.h"
#include "ColorExtensions.h"
#include "DMXEditorPanel.h"
#include "DMXKeys.h"
#include "FixtureChooser.h"
#include "FixtureErrorWindow.h"
#include "FixtureResource.h"
#include "GDTFHelpers.h"
#include "PendingStore.h"
#include "ProfileAge.h"
#include "ResourcePictures.h"
#include "ShowConfig.h"
#include "StringExtensionsTruncate.h"
#include "StringHelpers.h"
#include "VSPatchConfig.h"
#include "EditorWindow.h"
#include "VSShowConfig.h"
#include "base/GraphicsExtensions.h"
#include "base/SuperListBox.h"
#include "base/SystemBeep.h"
#include "fixtures/FixtureLibrary.h"
#include "panels/PanelTitle.h"
#include "transport/ListenerErrors.h"

using PatchList::Row;

namespace {
QString PatchPanelHex(quint32 uuid) { return QStringLiteral("%1").arg(uuid, 8, 16, QLatin1Char('0')).toUpper(); }

// Colour table entries of the list's bands.
constexpr qint64 kPatchControlBackground = 2;
constexpr qint64 kPatchUnemphasizedSelection = 46;
// The update notice, and the grey of a profile the show does not have.
const QColor kPatchUpdateRed(0xCC, 0x00, 0x00);
const QColor kPatchMissingGrey(0xAA, 0xAA, 0xAA);

// Draws `text` at x on the baseline y in the painter's font and pen, cut with "…" at `limit`;
// answers where the next run starts, or -1 once a run was cut (the runs after it are not drawn).
// A long text is measured only as far as the room shows it (the profile's texts come from the
// device).
qint64 PatchPrintRun(QPainter& g, qint64 x, qint64 y, qint64 limit, const QString& text) {
  if (x < 0) return -1;
  const QFontMetrics metrics = g.fontMetrics();
  const QString shown = StringExtensions::Truncate(text, metrics, std::max<qint64>(0, limit - x));
  const GraphicsExtensions::TextDirection direction(g, text);
  g.drawText(QPointF(double(x), double(y)), shown);
  return shown == text ? x + metrics.horizontalAdvance(text) : -1;
}

// Draws the text only where it fits whole: a profile's channel count and update notice are
// left out rather than cut. Answers where the next run starts, or -1 when it was left out.
qint64 PatchPrintWhole(QPainter& g, qint64 x, qint64 y, qint64 limit, const QString& text) {
  if (x < 0 || x + g.fontMetrics().horizontalAdvance(text) > limit) return -1;
  return PatchPrintRun(g, x, y, limit, text);
}

// The longest of a row's forms that fits the room whole, else the shortest cut with "…".
QString PatchFittedForm(const QStringList& forms, const QFontMetrics& metrics, int room) {
  for (const QString& form : forms)
    if (metrics.horizontalAdvance(form) <= room) return form;
  return StringExtensions::Truncate(forms.constLast(), metrics, room);
}

// A profile's texts after its name, as the profile cell shows them.
const QString kPatchMissingProfile = QStringLiteral("Missing");
const QString kPatchUpdateAvailable = QStringLiteral(" (Fixture update available)");
QString PatchChannelsText(qint64 channels) {
  return QStringLiteral("(%1 channel%2)").arg(channels).arg(channels == 1 ? QString() : QStringLiteral("s"));
}
// The fonts of the profile cell's runs: the name bold, the channel count smaller and italic, a
// missing profile italic.
QFont PatchBoldFont(QFont font) {
  font.setBold(true);
  return font;
}
QFont PatchItalicFont(QFont font) {
  font.setItalic(true);
  return font;
}
QFont PatchSmallFont(QFont font) {
  font.setItalic(true);
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 0.85);
  return font;
}

// The longest few of (length, item) pairs: the ones the column widths measure.
template <typename T>
std::vector<std::pair<qsizetype, T>>& PatchLongest(std::vector<std::pair<qsizetype, T>>& items) {
  const auto count = std::ptrdiff_t(SuperListBox::kMeasuredTexts);
  if (std::ssize(items) > count) {
    std::nth_element(items.begin(), items.begin() + count, items.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    items.resize(size_t(count));
  }
  return items;
}

// The metrics of the profile cell's fonts, made once for all the profiles measured.
struct PatchProfileMetrics {
  explicit PatchProfileMetrics(const QFont& font)
      : missing(PatchItalicFont(font)),
        bold(PatchBoldFont(font)),
        plain(font),
        small(PatchSmallFont(font)),
        warning(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")).width() + 6) {}
  // The width the profile's cell takes (none: "Missing") as PaintProfile draws it, each run
  // measured as far as `most` pixels show it; with `whole` its channel count and update notice
  // too, which it shows only where they fit whole.
  int Width(const PatchList::ProfileInfo* profile, qint64 most, bool whole = true) const {
    const auto run = [most](const QFontMetrics& metrics, const QString& text, const QString& after = QString()) {
      return metrics.horizontalAdvance(StringExtensions::ShowablePrefix(text, most) + after);
    };
    if (!profile) return run(missing, kPatchMissingProfile);
    int width = (profile->outdated ? warning : 0) + run(bold, profile->name, QStringLiteral(", ")) +
                run(plain, profile->mode, QStringLiteral(" "));
    if (!whole) return width;
    width += run(small, PatchChannelsText(profile->channels));
    if (profile->outdated) width += run(small, kPatchUpdateAvailable);
    return width;
  }
  QFontMetrics missing, bold, plain, small;
  int warning;
};

// Decrements the build interlock however the build ends.
struct PatchBuildGuard {
  qint64& count;
  explicit PatchBuildGuard(qint64& c) : count(c) { ++count; }
  ~PatchBuildGuard() { --count; }
};

// The queued steps of one store of the window's (a profile's folder and files): the store answers
// with the first step that failed.
struct ProfileSteps {
  explicit ProfileSteps(std::shared_ptr<PendingStore> store) : pending(std::move(store)) {}
  void Note(qint64 result) {
    if (failure == AsyncItem::kResultSuccess) failure = result;
  }
  bool failed() const { return failure != AsyncItem::kResultSuccess; }
  void Answer() const { pending->Answer(failure, false); }
  const std::shared_ptr<PendingStore> pending;
  qint64 failure = AsyncItem::kResultSuccess;
};

// The profile of a mode as the user reads it in a message: "The fixture profile \"PAR 64, 7ch\"".
QString ProfileNamed(const DMXMode& mode) {
  const QString name =
      mode.fixtureDefinition ? mode.fixtureDefinition->name + QStringLiteral(", ") + mode.name : mode.name;
  return QStringLiteral("The fixture profile ") + StringExtensions::InQuotes(name);
}
}  // namespace

void DMXFixtureEditorPanel::Register() {
  DMXEditorPanel::SetFixturePatchMaker(
      [](EditorWindow* window) -> VSEditorPanel* { return new DMXFixtureEditorPanel(window); });
  FixtureChooser::InstallIfNone();
}

DMXFixtureEditorPanel::DMXFixtureEditorPanel(EditorWindow* window, QWidget* parent)
    : VSEditorPanel(parent), mEditorWindow(window) {
  resize(408, 402);
  CreateControls();
}

// The window's profile list goes before its panels: the page lets go of it when it is left, and
// never touches it while being destroyed.
DMXFixtureEditorPanel::~DMXFixtureEditorPanel() {
  // A store under way finishes without the page: the patch lives on with the window until then.
  if (!mStoresUnderWay->empty() && mPatch)
    if (auto* owner = dynamic_cast<QObject*>(mEditorWindow)) mPatch.release()->setParent(owner);
}

void DMXFixtureEditorPanel::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 8, 12, 8);
  outer->setSpacing(8);

  auto* titleRow = new QHBoxLayout();
  mTitle = PanelTitle::Add(titleRow, this, QStringLiteral("Fixture Patch"), QStringLiteral("dmx-fixtures"));
  mErrorButton = new QPushButton(QStringLiteral("Fixture Errors"), this);
  mErrorButton->setObjectName(QStringLiteral("FixtureErrorButton"));
  mErrorButton->setIcon(QIcon(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")))));
  mErrorButton->setFocusPolicy(Qt::TabFocus);
  mErrorButton->hide();
  connect(mErrorButton, &QPushButton::clicked, this, [this] {
    if (FixtureLibrary* lib = library()) FixtureErrorWindow::Show(lib->availableFixtureErrors(), this);
  });
  titleRow->addWidget(mErrorButton);
  outer->addLayout(titleRow);

  auto* viewRow = new QHBoxLayout();
  viewRow->setSpacing(0);
  viewRow->addWidget(new QLabel(QStringLiteral("View by:"), this));
  viewRow->addSpacing(6);
  mView = new QButtonGroup(this);
  const char* const segments[] = {"Channel", "Fixture", "Type"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromLatin1(segments[i]));
    button->setCheckable(true);
    button->setMinimumWidth(80);
    button->setChecked(i == 0);
    mView->addButton(button, i);
    viewRow->addWidget(button);
  }
  viewRow->addStretch(1);
  connect(mView, &QButtonGroup::idClicked, this, [this] { BuildList(); });
  outer->addLayout(viewRow);

  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("FixtureList"));
  mList->setColumnCount(4);
  mList->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Channel"), QStringLiteral("Name"),
                          QStringLiteral("Fixture Profile")});
  mList->setHeaderHidden(false);
  mList->header()->setStretchLastSection(true);
  mList->header()->setSectionResizeMode(QHeaderView::Interactive);
  mList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setMinimumHeight(120);
  mList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    PaintCell(g, row, column, x, y);
    return true;
  };
  mList->PaintCellBackground = [this](QPainter& g, qint64 row, qint64 column) {
    return PaintBackground(g, row, column);
  };
  mList->ValidateCell = [this](qint64 row, qint64 column, const QString& text) {
    if (row < 0 || row >= qint64(mRows.size())) return false;
    return PatchList::ValidateCell(column, text, mFixtures, mRows[row].fixtureIndex) != PatchList::CellError::kNone;
  };
  mList->KeyDown = [this](const QString& key) {
    if (key == QStringLiteral("\b") || key == QString(QChar(127))) {
      DoDeleteSelectedFixtures();
      return true;
    }
    if ((key == QStringLiteral("\r") || key == QStringLiteral("\n")) && mList->selectedRow() >= 0) {
      // Return opens the first cell of a fixture row, or adds on an empty row, as a double click does.
      mList->SetLastCell(mList->selectedRow(), 0);
      DoublePressed();
      return true;
    }
    return false;
  };
  connect(mList, &SuperListBox::CellAction, this, &DMXFixtureEditorPanel::CellEdited);
  connect(mList, &SuperListBox::DoublePressed, this, &DMXFixtureEditorPanel::DoublePressed);
  outer->addWidget(mList, 1);
  // Rows scrolled into view may need more room than those measured so far.
  connect(mList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (MeasureShownRows()) LayoutColumns();
  });

  mPlacard = new QLabel(QStringLiteral("Loading\u2026"), mList->viewport());
  mPlacard->setAlignment(Qt::AlignCenter);
  mPlacard->setAutoFillBackground(true);
  mPlacard->setMargin(16);
  mPlacard->hide();

  mMessage = new QLabel(this);
  mMessage->setObjectName(QStringLiteral("PatchMessage"));
  mMessage->setWordWrap(true);
  mMessage->hide();
  outer->addWidget(mMessage);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(2);
  mNewButton = new QToolButton(this);
  mNewButton->setText(QStringLiteral("+"));
  mNewButton->setToolTip(QStringLiteral("Add Fixtures"));
  mNewButton->setAccessibleName(QStringLiteral("Add Fixtures"));
  connect(mNewButton, &QToolButton::clicked, this, [this] { DoAddFixture(-1, -1, 0); });
  mDeleteButton = new QToolButton(this);
  mDeleteButton->setText(QStringLiteral("\u2212"));
  mDeleteButton->setToolTip(QStringLiteral("Delete Fixtures"));
  mDeleteButton->setAccessibleName(QStringLiteral("Delete Fixtures"));
  connect(mDeleteButton, &QToolButton::clicked, this, &DMXFixtureEditorPanel::DoDeleteSelectedFixtures);
  buttons->addWidget(mNewButton);
  buttons->addWidget(mDeleteButton);
  buttons->addStretch(1);
  outer->addLayout(buttons);
  setFocusProxy(mList);
  LayoutColumns();
}

void DMXFixtureEditorPanel::LayoutColumns() {
  // Numbers and headings fit whatever the font, and take no more: what they leave goes to the
  // texts, which an empty row's line runs through. The name is given 30 % of it, less where the
  // names need less (often none is given) and more where they need more and the profiles' names
  // and modes leave it (their channel counts show where room is left). The header's own size
  // hint is what its heading needs in the header's font and style.
  const QFont font = mList->font();
  const QFontMetrics metrics(font);
  const int digits = metrics.horizontalAdvance(QStringLiteral("16383")) + 2 * int(SuperListBox::kTextInset);
  const int fixture = std::max(digits, mList->HeadingWidth(0));
  const int number = std::max(digits, mList->HeadingWidth(1));
  mList->setColumnWidth(0, fixture);
  mList->setColumnWidth(1, number);
  const int rest = mList->viewport()->width() - fixture - number;
  // Measuring every row on each rebuild and resize would stall the window: as the list does, of
  // the names and of the profiles the rows show only the longest few are measured, each as far as
  // the list can show it, with one set of metrics per font.
  const qint64 most = std::max(1, mList->viewport()->width());
  std::vector<std::pair<qsizetype, const QString*>> names;
  QSet<quint32> uuids;
  for (const Row& row : mRows) {
    if (row.kind != PatchList::kFixtureRow) continue;
    const PatchedFixture& f = mFixtures[size_t(row.fixtureIndex)];
    if (!f.name.isEmpty()) names.push_back({f.name.size(), &f.name});
    uuids.insert(f.uuid);
  }
  std::vector<std::pair<qsizetype, const PatchList::ProfileInfo*>> profiles;
  for (const quint32 uuid : std::as_const(uuids)) {
    const auto found = mProfiles.constFind(uuid);
    const PatchList::ProfileInfo* profile = found == mProfiles.constEnd() ? nullptr : &*found;
    profiles.push_back(
        {profile ? profile->name.size() + profile->mode.size() + (profile->outdated ? kPatchUpdateAvailable.size() : 0)
                 : kPatchMissingProfile.size(),
         profile});
  }
  // The rows in view are measured too: in a font far from even a name of fewer characters than
  // those measured may be the wider.
  MeasureShownRows();
  int namesWidth = mShownWidths.first;
  for (const auto& [length, name] : PatchLongest(names))
    namesWidth = std::max(namesWidth, NameWidth(metrics, *name, most));
  const PatchProfileMetrics measure(font);
  int profilesWidth = std::max(mList->HeadingWidth(3), mShownWidths.second);
  for (const auto& [length, profile] : PatchLongest(profiles))
    profilesWidth = std::max(profilesWidth, measure.Width(profile, most, false));
  const int pad = 2 * int(SuperListBox::kTextInset);
  const int heading = mList->HeadingWidth(2);
  const int designed = std::max(heading, rest * 3 / 10);
  const int needed = std::max(heading, namesWidth > 0 ? namesWidth + pad : 0);
  const int name = needed <= designed ? needed : std::max(designed, std::min(needed, rest - profilesWidth - pad));
  mList->setColumnWidth(2, name);
  FitHeaderTexts();
}

bool DMXFixtureEditorPanel::MeasureShownRows() {
  const QRect view = mList->viewport()->rect();
  const QModelIndex top = mList->indexAt(view.topLeft());
  if (!top.isValid()) return false;
  const QModelIndex bottom = mList->indexAt(QPoint(0, view.bottom()));
  const qint64 last =
      std::min<qint64>(bottom.isValid() ? bottom.row() : qint64(mRows.size()) - 1, qint64(mRows.size()) - 1);
  const qint64 most = std::max(1, view.width());
  const QFontMetrics metrics(mList->font());
  const PatchProfileMetrics measure(mList->font());
  std::pair<int, int> shown = mShownWidths;
  for (qint64 row = top.row(); row <= last; ++row) {
    if (mRows[size_t(row)].kind != PatchList::kFixtureRow) continue;
    const PatchedFixture& f = mFixtures[size_t(mRows[size_t(row)].fixtureIndex)];
    shown.first = std::max(shown.first, NameWidth(metrics, f.name, most));
    const auto profile = mProfiles.constFind(f.uuid);
    shown.second =
        std::max(shown.second, measure.Width(profile == mProfiles.constEnd() ? nullptr : &*profile, most, false));
  }
  const bool grew = shown != mShownWidths;
  mShownWidths = shown;
  return grew;
}

int DMXFixtureEditorPanel::NameWidth(const QFontMetrics& metrics, const QString& name, qint64 most) {
  return metrics.horizontalAdvance(StringExtensions::ShowablePrefix(name, most));
}

void DMXFixtureEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  LayoutColumns();
}

void DMXFixtureEditorPanel::changeEvent(QEvent* event) {
  VSEditorPanel::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayoutColumns();
}

FixtureLibrary* DMXFixtureEditorPanel::library() const {
  App* app = App::Instance();
  return app ? &app->fixtureLibrary() : nullptr;
}

void DMXFixtureEditorPanel::CopyToFields(const QVariant&, bool) {}

bool DMXFixtureEditorPanel::patchReadable() const { return mPatch && !mLoadFailed && mPatch->isRead(); }

void DMXFixtureEditorPanel::Opening() {
  if (FixtureLibrary* lib = library()) {
    connect(lib, &FixtureLibrary::Loaded, this, &DMXFixtureEditorPanel::LibraryLoaded);
    lib->LoadAvailableFixtures();
  }
  mUniverses = ReadUniverses();
  mPatch = std::make_unique<VSPatchConfig>(mEditorWindow);
  ConnectPatch();
  mPatch->LoadConfig();
}

void DMXFixtureEditorPanel::ConnectPatch() {
  connect(mPatch.get(), &VSPatchConfig::ConfigLoaded, this, &DMXFixtureEditorPanel::PatchLoaded);
  connect(mPatch.get(), &VSPatchConfig::ConfigError, this, &DMXFixtureEditorPanel::PatchError);
  // What follows a store is the patch's own business, so that it happens also when the page was
  // left meanwhile: the reload and the removal of unused profiles, only when it succeeded, and
  // for the text that store carried; the window tells a refusal.
  EditorWindow* window = mEditorWindow;
  QPointer<DMXFixtureEditorPanel> self(this);
  VSPatchConfig* patch = mPatch.get();
  const std::shared_ptr<std::deque<PatchStore>> underWay = mStoresUnderWay;
  connect(patch, &VSPatchConfig::ConfigStored, patch, [=](qint64 result) {
    if (underWay->empty()) return;
    const PatchStore store = underWay->front();
    const QByteArray& stored = store.text;
    underWay->pop_front();
    if (result == 0) {
      window->SendTalvic(QStringLiteral("LOAD PATCH"));
      RemoveUnusedProfiles(window, stored);
    }
    const bool kept = self;
    if (self) self->PatchStored(result, stored);
    store.pending->Answer(result, kept);
    if (!kept && underWay->empty()) patch->deleteLater();
  });
}

PatchList::Universes DMXFixtureEditorPanel::ReadUniverses() const {
  PatchList::Universes universes;
  const VSShowConfig* config = mEditorWindow ? mEditorWindow->showConfig() : nullptr;
  if (!config) return universes;
  universes.channels = config->UniverseChannels();
  universes.names = config->UniverseNames();
  // The count comes from the file: a count past what the universe list can hold is no list of
  // universe rows to build.
  universes.universeCount = std::min(config->Universes(), DMXKeys::kMostEntries);
  return universes;
}

void DMXFixtureEditorPanel::PanelDidBecomeActive() {
  if (!mSubscribed && editorWindow() && editorWindow()->fixtures()) {
    mSubscribed = true;
    editorWindow()->fixtures()->Subscribe(this);
  }
}

void DMXFixtureEditorPanel::PanelWillBecomeInactive() {
  // Leaving the page applies the patch's own changes; the section applies the rest itself when it
  // is left, so a patch already stored or being stored is not stored twice.
  const QByteArray text = PatchText(mPatch.get());
  if (parentPanel && parentPanel->touched() && patchReadable() && text != mPatchOrigText && text != mPatchStoringText) {
    // The section no longer counts this page as its own while the page is being left.
    DoApply();
    parentPanel->ApplyChanges();
  }
  if (mSubscribed && editorWindow() && editorWindow()->fixtures()) editorWindow()->fixtures()->Unsubscribe(this);
  mSubscribed = false;
}

void DMXFixtureEditorPanel::ResourceListChanged(qint64 code, const ResourceManager::ResourceList&) {
  if (code == ResourceManager::kNotListedYet) {
    mPlacard->adjustSize();
    mPlacard->move((mList->viewport()->width() - mPlacard->width()) / 2,
                   (mList->viewport()->height() - mPlacard->height()) / 2);
    mPlacard->show();
    return;
  }
  mPlacard->hide();
  ReadProfiles();
  BuildList();
}

void DMXFixtureEditorPanel::LibraryLoaded() {
  if (FixtureLibrary* lib = library()) mErrorButton->setVisible(!lib->availableFixtureErrors().isEmpty());
  // Whether a profile is outdated depends on the definitions now in the library.
  ReadProfiles();
  BuildList();
}

void DMXFixtureEditorPanel::ReadProfiles() {
  mProfiles.clear();
  FixtureResourceManager* manager = editorWindow() ? editorWindow()->fixtures() : nullptr;
  if (!manager) return;
  FixtureLibrary* lib = library();
  for (const std::shared_ptr<Resource>& resource : manager->List()) {
    auto profile = std::dynamic_pointer_cast<FixtureResource>(resource);
    if (!profile || mProfiles.contains(profile->uuid)) continue;
    const nlohmann::ordered_json& json = profile->json;
    PatchList::ProfileInfo info;
    if (json.is_object()) {
      if (auto it = json.find("name"); it != json.end() && it->is_string())
        info.name = QString::fromStdString(it->get<std::string>());
      if (auto it = json.find("mode"); it != json.end() && it->is_string())
        info.mode = QString::fromStdString(it->get<std::string>());
      info.channels = PatchList::Footprint(json);
    }
    info.outdated = ProfileAge::IsOutdated(json, lib ? lib->AvailableFixtureModeWithUUID(profile->uuid) : nullptr);
    mProfiles.insert(profile->uuid, info);
  }
}

void DMXFixtureEditorPanel::ReadPatch() {
  // The fixtures read may be numbered anew: an open cell closes without its text, and one asked
  // to open does not.
  mList->EditCellDrop();
  mEditingFixtureIndex = -1;
  mPendingEdit = {-1, -1};
  mFixtures.clear();
  if (!mPatch) return;
  const qint64 count = mPatch->PatchedFixtureCount();
  mFixtures.reserve(size_t(count));
  for (qint64 i = 0; i < count; ++i)
    if (auto fixture = mPatch->PatchedFixture(i)) mFixtures.push_back(*fixture);
}

void DMXFixtureEditorPanel::PatchLoaded() {
  mLoading = false;
  mLoadFailed = false;
  mPatchOrigText = PatchText(mPatch.get());
  mMessage->hide();
  if (editorWindow() && editorWindow()->fixtures() && editorWindow()->fixtures()->IsValid()) ReadProfiles();
  ReadPatch();
  BuildList();
}

void DMXFixtureEditorPanel::PatchError(qint64 code) {
  mLoading = false;
  mLoadFailed = true;
  ShowMessage(QStringLiteral("The fixture patch could not be read (error %1). It is shown empty and is not stored, "
                             "so that the patch on the controller is kept.")
                  .arg(code));
  mNewButton->setEnabled(false);
  mDeleteButton->setEnabled(false);
  ReadPatch();
  BuildList();
}

void DMXFixtureEditorPanel::ShowMessage(const QString& text) {
  mMessage->setText(text);
  mMessage->setVisible(!text.isEmpty());
}

QByteArray DMXFixtureEditorPanel::PatchText(const VSPatchConfig* patch) const {
  return patch && patch->config() ? patch->config()->StringValue(0) : QByteArray();
}

void DMXFixtureEditorPanel::SetParentTouched(bool touched) {
  if (parentPanel) parentPanel->setTouched(touched);
}

void DMXFixtureEditorPanel::CheckTouched() {
  // Any difference counts, letter case included: a renamed "spot 1" to "Spot 1" is stored.
  if (PatchText(mPatch.get()) != mPatchOrigText) SetParentTouched(true);
}

void DMXFixtureEditorPanel::DoApply() {
  if (!patchReadable() || !mEditorWindow) return;
  const QByteArray stored = PatchText(mPatch.get());
  // The same text on its way to the device already is not sent twice.
  if (!mStoresUnderWay->empty() && stored == mPatchStoringText) return;
  mPatchStoringText = stored;
  // Queued first: in an offline project the outcome can come before StoreConfig returns.
  mStoresUnderWay->push_back(
      {stored, mEditorWindow->BeginStore(QStringLiteral("The fixture patch could not be stored."))});
  if (!mPatch->StoreConfig()) mStoresUnderWay->pop_back();
}

void DMXFixtureEditorPanel::PatchStored(qint64 result, const QByteArray& stored) {
  if (result != 0) {
    // The device kept its old patch: the page stays changed and nothing is reloaded or deleted.
    SetParentTouched(true);
    // The section's own store, queued behind the patch, clears the flag when it succeeds: set
    // it again once that has run.
    QPointer<DMXFixtureEditorPanel> self(this);
    if (mEditorWindow)
      mEditorWindow->AsyncAdd(AsyncItem::Callback(
          [self](const QVariant&) {
            if (self) self->SetParentTouched(true);
          },
          QVariant()));
    return;
  }
  ShowMessage(QString());
  mPatchOrigText = stored;
}

void DMXFixtureEditorPanel::RemoveUnusedProfiles(EditorWindow* window, const QByteArray& storedText) {
  FixtureResourceManager* manager = window ? window->fixtures() : nullptr;
  if (!manager) return;
  // Only what was stored decides: later edits do not count until they are stored themselves.
  VSPatchConfig stored(window);
  if (!stored.config()->AddDataToConfig(storedText)) return;
  QSet<quint32> used;
  for (qint64 i = 0; i < stored.PatchedFixtureCount(); ++i)
    if (auto fixture = stored.PatchedFixture(i)) used.insert(fixture->uuid);
  std::vector<std::shared_ptr<FixtureResource>> unused;
  for (const std::shared_ptr<Resource>& resource : manager->List())
    if (auto profile = std::dynamic_pointer_cast<FixtureResource>(resource); profile && !used.contains(profile->uuid))
      unused.push_back(profile);
  // Each removal is a store of the window's, which tells its refusal.
  for (const auto& profile : unused) {
    const std::shared_ptr<PendingStore> pending =
        window->BeginStore(QStringLiteral("The unused fixture profile ") +
                           StringExtensions::PathInQuotes(profile->directory) + QStringLiteral(" could not be removed."));
    pending->setRefusalEnd(QStringLiteral("Its folder stays in the show."));
    // A folder already gone is what the removal was for.
    profile->deleteDone = [pending](qint64 result) {
      pending->Answer(result == ListenerErrors::kNotFound ? AsyncItem::kResultSuccess : result, false);
    };
    manager->RemoveResource(profile);
  }
}

void DMXFixtureEditorPanel::DoRevert() {
  if (!mPatch || !patchReadable()) return;
  // The file as read comes back whole, elements the page cannot read included.
  LibConfig::Config original;
  if (!original.AddDataToConfig(mPatchOrigText)) return;
  mPatch->config()->CopyFrom(original);
  mPatchOrigText = PatchText(mPatch.get());
  ReadPatch();
  BuildList();
}

QStringList DMXFixtureEditorPanel::RowTexts(const Row& row) const {
  QStringList texts = PatchList::CellTexts(row, mFixtures, mProfiles);
  if (row.isHeader()) {
    // The list draws a row whose first cell begins with "-" as a section row across its width.
    texts = {QStringLiteral("-") + PatchList::BandForms(row, mUniverses, mProfiles).constFirst(), QString(), QString(),
             QString()};
  } else if (row.kind != PatchList::kFixtureRow) {
    texts[2] = PatchList::BandText(row, mUniverses, mProfiles);
  }
  return texts;
}

void DMXFixtureEditorPanel::BuildList() {
  if (mBuildInterlock > 0) return;
  // An open cell's editor belongs to its row: the rows are built once it has closed.
  if (mList->CellOpen()) {
    mBuildAfterCell = true;
    return;
  }
  mBuildAfterCell = false;
  PatchBuildGuard guard(mBuildInterlock);
  QSet<qint64> selected;
  for (qint64 row : mList->SelectedRows())
    if (row < qint64(mRows.size()) && mRows[row].kind == PatchList::kFixtureRow)
      selected.insert(mRows[row].fixtureIndex);

  const auto view = PatchList::View(std::max(0, mView->checkedId()));
  const std::vector<Row> before = std::exchange(mRows, PatchList::BuildRows(view, mFixtures, mUniverses, mProfiles));
  QList<QStringList> cells;
  cells.reserve(qsizetype(mRows.size()));
  for (const Row& row : mRows) cells << RowTexts(row);
  // The list's rows take the texts that changed; none is made anew (a patch may list 16,000).
  mList->SetRows(cells);
  QList<qint64> chosen;
  for (qint64 row = 0; row < qint64(mRows.size()); ++row) {
    const bool header = mRows[row].isHeader();
    if (header != (row < qint64(before.size()) && before[row].isHeader())) mList->SetRowSpanned(row, header);
    if (mRows[row].kind == PatchList::kFixtureRow && selected.contains(mRows[row].fixtureIndex)) chosen << row;
  }
  QList<qint64> shown = mList->SelectedRows();
  std::sort(shown.begin(), shown.end());
  if (shown != chosen) {
    mList->clearSelection();
    for (const qint64 row : std::as_const(chosen)) mList->SetRowSelected(row, true);
  }
  // The names and profiles listed share the width anew.
  mShownWidths = {0, 0};
  LayoutColumns();
}

void DMXFixtureEditorPanel::RefreshRow(qint64 row) {
  if (row < 0 || row >= qint64(mRows.size())) return;
  const QStringList texts = RowTexts(mRows[size_t(row)]);
  for (int column = 0; column < texts.size(); ++column)
    if (mList->CellText(row, column) != texts[column]) mList->SetCellText(row, column, texts[column]);
}

QColor DMXFixtureEditorPanel::BandBackground(qint64 row) const {
  if (mRows[row].isHeader())
    return ColorExtensions::Mix(ColorExtensions::UIColor(kPatchUnemphasizedSelection),
                                ColorExtensions::UIColor(kPatchControlBackground), 0.5);
  QColor text, back;
  const bool selected = mList->RowSelected(row);
  mList->GetRowColors(selected, text, back);
  return selected ? back : ColorExtensions::Mix(back, ColorExtensions::UIColor(kPatchControlBackground), 0.75);
}

bool DMXFixtureEditorPanel::PaintBackground(QPainter& g, qint64 row, qint64 column) {
  // Fixture rows keep the list's own background, selection included; headers and empty rows are
  // bands of their own across the columns.
  if (row < 0 || row >= qint64(mRows.size()) || mRows[row].kind == PatchList::kFixtureRow) return false;
  const QRect cell = mList->visualRect(mList->model()->index(int(row), int(column)));
  g.fillRect(QRect(QPoint(0, 0), cell.size()), BandBackground(row));
  return true;
}

void DMXFixtureEditorPanel::PaintProfile(QPainter& g, qint64 row, qint64 x, qint64 y, qint64 limit) {
  const QRect cell = mList->visualRect(mList->model()->index(int(row), 3));
  const PatchedFixture& f = mFixtures[size_t(mRows[row].fixtureIndex)];
  QColor text, back;
  mList->GetRowColors(mList->RowSelected(row), text, back);
  QFont font = g.font();
  const auto profile = mProfiles.constFind(f.uuid);
  if (profile == mProfiles.constEnd()) {
    font.setItalic(true);
    g.setFont(font);
    g.setPen(ColorExtensions::Legible(kPatchMissingGrey, back));
    PatchPrintRun(g, x, y, limit, kPatchMissingProfile);
    return;
  }
  if (profile->outdated) {
    const QImage warning = ResourcePictures::Picture(QStringLiteral("Bullet_Warning"));
    if (!warning.isNull()) {
      g.drawImage(QPointF(double(x), double(cell.height() - warning.height()) / 2), warning);
      x += warning.width() + 6;
    }
  }
  // The name leads in the row's text colour; the mode and the channel count fade toward the
  // background, each kept readable on it.
  const QColor c = g.pen().color();
  const QColor base = c.valueF() < 0.5 ? QColor(Qt::white) : palette().color(QPalette::Highlight);
  g.setFont(PatchBoldFont(font));
  x = PatchPrintRun(g, x, y, limit, profile->name + QStringLiteral(", "));
  g.setFont(font);
  g.setPen(ColorExtensions::Legible(ColorExtensions::Mix(c, base, 0.1), back));
  x = PatchPrintRun(g, x, y, limit, profile->mode + u' ');
  g.setFont(PatchSmallFont(font));
  g.setPen(ColorExtensions::Legible(ColorExtensions::Mix(c, base, 0.6), back));
  x = PatchPrintWhole(g, x, y, limit, PatchChannelsText(profile->channels));
  if (!profile->outdated) return;
  g.setPen(ColorExtensions::Legible(kPatchUpdateRed, back));
  PatchPrintWhole(g, x, y, limit, kPatchUpdateAvailable);
}

void DMXFixtureEditorPanel::PaintCell(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  if (row < 0 || row >= qint64(mRows.size())) return;
  const Row& r = mRows[row];
  const QRect cell = mList->visualRect(mList->model()->index(int(row), int(column)));
  QColor text, back;
  mList->GetRowColors(mList->RowSelected(row), text, back);
  QString value = mList->CellText(row, column);
  QFont font = g.font();
  if (r.kind != PatchList::kFixtureRow) {
    // The texts of a band are dimmed toward it, and still read on it.
    const QColor band = BandBackground(row);
    g.setPen(ColorExtensions::Legible(ColorExtensions::Mix(text, band, 0.35), band));
    if (column >= 2) {
      // The list clips each cell: both cells draw the one line from where it starts in the first
      // of them as shown (at the view's left edge once that cell's start is scrolled out of sight),
      // and each shows its part of it; the line is fitted to where the user sees them end.
      const auto [first, last] = LineColumns();
      if (column != first && column != last) return;
      font.setItalic(true);
      g.setFont(font);
      const qint64 start = mList->LineTextStart(row, first, x) + CellStartIn(first, column);
      const QString line = EmptyRowText(row, x);
      const GraphicsExtensions::TextDirection direction(g, line);
      g.drawText(QPointF(double(start), double(y)), line);
      return;
    }
  } else if (column == 1 && (r.overlaps || r.outsideUniverse)) {
    // Red reads on the light list and on the selection alike.
    g.setPen(ColorExtensions::IsDarkAppearance() || mList->RowSelected(row) ? QColor(0xFF8A80) : QColor(0xC00000));
  } else if (column == 3 || (column == 2 && ProfileRunsThroughName(row, x))) {
    // A profile its own cell would cut runs through an empty Name cell beside it, as an empty row's
    // line does: both cells draw it, each its part.
    const bool through = ProfileRunsThroughName(row, x);
    const auto [first, last] = through ? LineColumns() : std::pair<qint64, qint64>{3, 3};
    // Each cell draws from where the line starts in the first cell, its clip where it was; the line
    // reads from the view's edge where its first cell's start is scrolled out of sight, and ends in
    // "…" where the user sees its cells end, as a cell's text does.
    g.save();
    g.translate(double(CellStartIn(first, column)), 0);
    const qint64 start = mList->LineTextStart(row, first, x);
    PaintProfile(g, row, start, y, start + mList->LineTextRoom(row, first, last, x));
    g.restore();
    return;
  }
  if (column == 0 || column == 1) {
    const int textWidth = g.fontMetrics().horizontalAdvance(value);
    x = std::max<qint64>(x, (cell.width() - textWidth) / 2);
  }
  // A name from the patch file may be of any length: only what the cell can show is measured.
  SuperListBox::DrawCellText(g, x, y, value);
}

std::pair<qint64, qint64> DMXFixtureEditorPanel::LineColumns() const {
  const QHeaderView* heading = mList->header();
  const int name = heading->visualIndex(2);
  const int profile = heading->visualIndex(3);
  const qint64 first = name < profile ? 2 : 3;
  return {first, std::abs(name - profile) == 1 ? 5 - first : first};
}

qint64 DMXFixtureEditorPanel::CellStartIn(qint64 from, qint64 column) const {
  return mList->header()->sectionPosition(int(from)) - mList->header()->sectionPosition(int(column));
}

bool DMXFixtureEditorPanel::ProfileRunsThroughName(qint64 row, qint64 x) const {
  if (row < 0 || row >= qint64(mRows.size()) || mRows[row].kind != PatchList::kFixtureRow) return false;
  const PatchedFixture& f = mFixtures[size_t(mRows[row].fixtureIndex)];
  const auto [first, last] = LineColumns();
  if (!f.name.isEmpty() || first == last) return false;
  const auto profile = mProfiles.constFind(f.uuid);
  const int room = int(mList->LineTextRoom(row, 3, 3, x));
  return PatchProfileMetrics(mList->font()).Width(profile == mProfiles.constEnd() ? nullptr : &*profile, room + 1) >
         room;
}

QString DMXFixtureEditorPanel::EmptyRowText(qint64 row, qint64 x) const {
  if (row < 0 || row >= qint64(mRows.size()) || mRows[row].kind == PatchList::kFixtureRow || mRows[row].isHeader())
    return QString();
  QFont italic = mList->font();
  italic.setItalic(true);
  const auto [first, last] = LineColumns();
  const int room = int(mList->LineTextRoom(row, first, last, x));
  return PatchFittedForm(PatchList::BandForms(mRows[row], mUniverses, mProfiles), QFontMetrics(italic), room);
}

void DMXFixtureEditorPanel::FitHeaderTexts() {
  // A heading across the list shows the longest of its forms that fits, in the list's bold.
  QFont bold = mList->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int room = std::max(0, mList->viewport()->width() - 2 * int(SuperListBox::kTextInset));
  for (qint64 row = 0; row < qint64(mRows.size()) && row < mList->RowCount(); ++row) {
    if (!mRows[row].isHeader()) continue;
    const QString shown =
        QStringLiteral("-") + PatchFittedForm(PatchList::BandForms(mRows[row], mUniverses, mProfiles), metrics, room);
    if (mList->CellText(row, 0) != shown) mList->SetCellText(row, 0, shown);
  }
}

void DMXFixtureEditorPanel::DoublePressed() {
  const qint64 row = mList->lastRow();
  if (row < 0 || row >= qint64(mRows.size()) || !patchReadable()) return;
  const Row& r = mRows[row];
  switch (r.kind) {
    case PatchList::kEmptySlot:
      DoAddFixture(-1, r.first, 0);
      return;
    case PatchList::kEmptyFixture:
      DoAddFixture(r.first, -1, 0);
      return;
    case PatchList::kEmptyType:
      DoAddFixture(-1, -1, quint32(r.value));
      return;
    case PatchList::kFixtureRow:
      break;
    default:
      return;
  }
  const qint64 column = mList->lastColumn();
  if (column == 3) {
    const quint32 uuid = mFixtures[size_t(r.fixtureIndex)].uuid;
    if (const auto profile = mProfiles.constFind(uuid); profile != mProfiles.constEnd() && profile->outdated)
      DisplayFixtureUpdateDialog(uuid);
    return;
  }
  if (column < 0 || column > 2) return;
  OpenCellLater(r.fixtureIndex, column);
}

void DMXFixtureEditorPanel::OpenCellLater(qint64 index, qint64 column) {
  mEditingFixtureIndex = index;
  mEditingColumn = column;
  // The cell opens once the list has finished with the event that asked for it.
  QTimer::singleShot(0, this, [this, index, column] {
    if (mEditingFixtureIndex != index || mBuildInterlock > 0) return;
    for (qint64 row = 0; row < qint64(mRows.size()); ++row)
      if (mRows[row].kind == PatchList::kFixtureRow && mRows[row].fixtureIndex == index) {
        mList->EditCellBegin(row, column);
        for (QLineEdit* field : mList->viewport()->findChildren<QLineEdit*>()) field->installEventFilter(this);
        return;
      }
  });
}

qint64 DMXFixtureEditorPanel::StepFixtureRow(qint64 index, int direction) const {
  qint64 start = -1;
  for (qint64 row = 0; row < qint64(mRows.size()); ++row)
    if (mRows[row].kind == PatchList::kFixtureRow && mRows[row].fixtureIndex == index) start = row;
  if (start < 0) return -1;
  const qint64 count = qint64(mRows.size());
  for (qint64 step = 1; step <= count; ++step) {
    const qint64 row = ((start + direction * step) % count + count) % count;
    if (mRows[row].kind == PatchList::kFixtureRow) return mRows[row].fixtureIndex;
  }
  return -1;
}

bool DMXFixtureEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field || event->type() != QEvent::KeyPress || mForwardingKey || mEditingFixtureIndex < 0)
    return VSEditorPanel::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  const qint64 index = mEditingFixtureIndex;
  const qint64 column = mEditingColumn;
  if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
    // Tab moves along the row and on to the next fixture's first cell; Shift-Tab goes back.
    const bool back = shift || key->key() == Qt::Key_Backtab;
    qint64 next = column + (back ? -1 : 1);
    qint64 target = index;
    if (next > 2 || next < 0) {
      target = StepFixtureRow(index, back ? -1 : 1);
      next = back ? 2 : 0;
    }
    mPendingEdit = {target, next};
    // Ends the edit as Return does; the cell opens again once the list is rebuilt.
    QKeyEvent commit(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    mForwardingKey = true;
    QCoreApplication::sendEvent(field, &commit);
    mForwardingKey = false;
    return true;
  }
  if (key->key() == Qt::Key_Return && !(key->modifiers() & Qt::KeypadModifier)) {
    // Return moves down the column, Shift-Return up; Enter only ends the edit.
    mPendingEdit = {StepFixtureRow(index, shift ? -1 : 1), column};
    if (shift) {
      QKeyEvent commit(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      mForwardingKey = true;
      QCoreApplication::sendEvent(field, &commit);
      mForwardingKey = false;
      return true;
    }
  }
  return VSEditorPanel::eventFilter(watched, event);
}

void DMXFixtureEditorPanel::CellEdited(qint64 row, qint64 column) {
  if (mBuildInterlock > 0) return;
  // A build that waited for the cell comes once the editor has closed, as every change of the
  // list does: its rows are the editor's own until then.
  const bool waited = std::exchange(mBuildAfterCell, false);
  if (row < 0 || row >= qint64(mRows.size()) || mRows[row].kind != PatchList::kFixtureRow) {
    if (waited) QTimer::singleShot(0, this, &DMXFixtureEditorPanel::BuildList);
    return;
  }
  const Row r = mRows[row];
  const QString text = mList->CellText(row, column);
  qint64 value = 0;
  const PatchList::CellError error = PatchList::ValidateCell(column, text, mFixtures, r.fixtureIndex, &value);
  // Rows count the entries that could be read; the file's own index addresses the entry, so that
  // elements the page cannot read stay where they are, untouched.
  const qint64 entry = mFixtures[size_t(r.fixtureIndex)].index;
  std::optional<PatchedFixture> fixture = mPatch->PatchedFixture(entry);
  if (error != PatchList::CellError::kNone) {
    mPendingEdit = {-1, -1};
    SystemBeep::Beep();
    ShowMessage(PatchList::CellErrorText(error, column));
  } else if (fixture) {
    ShowMessage(QString());
    if (column == 0) {
      fixture->fixtureNumber = value;
      fixture->fixtureOutside.reset();
    }
    if (column == 1) {
      fixture->startChannel = value;
      fixture->channelOutside.reset();
    }
    if (column == 2) fixture->name = text;
    mPatch->PatchedFixture(entry, fixture);
    // Only this entry changed: it is read again, not the whole patch.
    if (const std::optional<PatchedFixture> stored = mPatch->PatchedFixture(entry))
      mFixtures[size_t(r.fixtureIndex)] = *stored;
    CheckTouched();
  }
  mEditingFixtureIndex = -1;
  mEditingColumn = -1;
  // A name moves no row and changes no other: only its own row shows it anew. A number or a
  // channel may move the fixture, and with it the rows between.
  const bool ownRowOnly = column == 2 && error == PatchList::CellError::kNone && !waited;
  const std::pair<qint64, qint64> next = std::exchange(mPendingEdit, {-1, -1});
  QTimer::singleShot(0, this, [this, next, row, ownRowOnly] {
    if (ownRowOnly) {
      RefreshRow(row);
      LayoutColumns();
    } else {
      BuildList();
    }
    if (next.first >= 0) OpenCellLater(next.first, next.second);
  });
}

AddFixtureWindow* DMXFixtureEditorPanel::DoAddFixture(qint64 fixture, qint64 channel, quint32 uuid) {
  if (!patchReadable()) return nullptr;
  if (fixture < 0) fixture = PatchList::NextFixture(mFixtures);
  if (channel < 0) channel = PatchList::NextChannel(mFixtures, mProfiles);
  FixtureLibrary* lib = library();
  if (!lib) return nullptr;
  auto* dialog = new AddFixtureWindow(*lib, fixture, channel, uuid, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &AddFixtureWindow::AddFixture, this,
          [this](const DMXMode* mode, qint64 first, qint64 start, qint64 count, qint64 step) {
            if (mode) AddFixture(*mode, first, start, count, step);
          });
  dialog->open();
  return dialog;
}

void DMXFixtureEditorPanel::AddFixture(const DMXMode& mode, qint64 fixture, qint64 channel, qint64 count, qint64 step) {
  FixtureResourceManager* manager = editorWindow() ? editorWindow()->fixtures() : nullptr;
  if (!manager || !mEditorWindow || !patchReadable()) return;
  // The open cell's text goes to its fixture before the rows change (one refused is dropped).
  mList->EditCellEnd();
  std::shared_ptr<FixtureResource> profile = manager->FixtureWithUUID(mode.uuid);
  if (!profile) {
    profile = MakeProfile(mode, QStringLiteral("fixtures/") + PatchPanelHex(mode.uuid) + QLatin1Char('/'));
    if (!profile) return;
    // The folder and the files are one store of the window's, which tells its refusal.
    const auto steps = std::make_shared<ProfileSteps>(
        mEditorWindow->BeginStore(ProfileNamed(mode) + QStringLiteral(" could not be stored.")));
    steps->pending->setRefusalEnd(
        QStringLiteral("The fixtures added with it do not run on the controller: delete them, apply and add them again "
                       "to retry."));
    // A folder already there (left by an earlier try) takes the files as well.
    mEditorWindow->AsyncAdd(AsyncItem::CreateDirectory(
        profile->directory,
        [steps](const QString&, const QVariant&, qint64 result) {
          steps->Note(result == ListenerErrors::kMethodNotAllowed ? AsyncItem::kResultSuccess : result);
        },
        QVariant()));
    profile->storeDelegate = [steps](const QString&, qint64 result, const QVariant&) { steps->Note(result); };
    manager->AddResource(profile, true);
    profile->storeDelegate = nullptr;
    mEditorWindow->AsyncAdd(AsyncItem::Callback([steps](const QVariant&) { steps->Answer(); }, QVariant()));
    ReadProfiles();
  }
  const qint64 footprint = PatchList::Footprint(profile->json);
  const PatchList::AddPlan plan =
      PatchList::PlanAdd(mFixtures, mode.uuid, fixture, channel, count, step, footprint, ReadUniverses().channels);
  for (const PatchedFixture& added : plan.added) mPatch->PatchedFixture(mPatch->PatchedFixtureCount(), added);
  if (const QString told = PatchList::PlanText(plan); !told.isEmpty()) ShowMessage(told);
  ReadPatch();
  BuildList();
  CheckTouched();
}

std::shared_ptr<FixtureResource> DMXFixtureEditorPanel::MakeProfile(const DMXMode& mode, const QString& directory) {
  nlohmann::ordered_json json;
  try {
    json = GDTFHelpers::MakeJSONFromDMXMode(mode);
  } catch (const std::exception& error) {
    ShowMessage(QStringLiteral("The fixture profile of \"%1\" could not be made from its definition. %2")
                    .arg(mode.name, QString::fromUtf8(error.what())));
    return nullptr;
  }
  auto profile = std::make_shared<FixtureResource>(*mEditorWindow);
  profile->directory = directory;
  profile->resName = PatchPanelHex(mode.uuid);
  profile->uuid = mode.uuid;
  profile->json = std::move(json);
  profile->sourceDirectory = mode.fixtureDefinition ? mode.fixtureDefinition->directory : QString();
  profile->mediaList = GDTFHelpers::gGDTFMediaList;
  return profile;
}

QMessageBox* DMXFixtureEditorPanel::DisplayFixtureUpdateDialog(quint32 uuid) {
  FixtureResourceManager* manager = editorWindow() ? editorWindow()->fixtures() : nullptr;
  const std::shared_ptr<FixtureResource> profile = manager ? manager->FixtureWithUUID(uuid) : nullptr;
  if (!profile) return nullptr;
  FixtureLibrary* lib = library();
  const DMXMode* mode = lib ? lib->AvailableFixtureModeWithUUID(uuid) : nullptr;
  auto* box = new QMessageBox(this);
  // It quotes fixture and mode names from definition files.
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  if (!mode || !mode->fixtureDefinition) {
    box->setIcon(QMessageBox::Warning);
    box->setText(QStringLiteral("The GDTF definition file cannot be found for this fixture."));
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
    return box;
  }
  box->setIcon(QMessageBox::Question);
  box->setText(QStringLiteral("Do you want to update the fixture definition for \"%1, %2\"?")
                   .arg(mode->fixtureDefinition->name, mode->name));
  box->setInformativeText(ProfileAge::UpdateExplanation(profile->json, *mode));
  QPushButton* update = box->addButton(QStringLiteral("Update Fixture"), QMessageBox::AcceptRole);
  box->addButton(QMessageBox::Cancel);
  box->setDefaultButton(update);
  connect(box, &QMessageBox::finished, this, [this, box, update, uuid] {
    if (box->clickedButton() == update) UpdateFixtureProfile(uuid);
  });
  box->open();
  return box;
}

void DMXFixtureEditorPanel::UpdateFixtureProfile(quint32 uuid) {
  FixtureLibrary* lib = library();
  const DMXMode* mode = lib ? lib->AvailableFixtureModeWithUUID(uuid) : nullptr;
  if (!mode || !mEditorWindow) return;
  // The new profile is written beside the old one and swapped in only when every file has
  // arrived: a failure anywhere keeps the old profile in place.
  const QString folder = QStringLiteral("fixtures/") + PatchPanelHex(uuid);
  const QString final = folder + QLatin1Char('/');
  const QString staging = folder + QStringLiteral(".new/");
  const QString aside = folder + QStringLiteral(".old/");
  const std::shared_ptr<FixtureResource> fresh = MakeProfile(*mode, staging);
  if (!fresh) return;
  // Every step up to the swap is one store of the window's, which tells its refusal.
  EditorWindow* window = mEditorWindow;
  const auto steps = std::make_shared<ProfileSteps>(
      window->BeginStore(ProfileNamed(*mode) + QStringLiteral(" could not be updated.")));
  steps->pending->setRefusalEnd(QStringLiteral("The old profile is kept."));
  fresh->storeDelegate = [steps](const QString&, qint64 result, const QVariant&) { steps->Note(result); };
  QPointer<DMXFixtureEditorPanel> self(this);
  // The staging folder goes before the refusal is told, so that a retry starts afresh.
  const auto giveUp = [window, steps, staging] {
    window->AsyncAdd(AsyncItem::DeleteFile(staging, QVariant(),
                                           [steps](const QString&, qint64, const QVariant&) { steps->Answer(); }));
  };
  const auto moved = [steps](const QString&, const QString&, qint64 result) { steps->Note(result); };
  window->AsyncAdd(AsyncItem::CreateDirectory(
      staging, [steps](const QString&, const QVariant&, qint64 result) { steps->Note(result); }, QVariant()));
  fresh->Store();
  window->AsyncAdd(
      AsyncItem::Callback(
          [=](const QVariant&) {
            if (steps->failed()) return giveUp();
            window->AsyncAdd(AsyncItem::MovePath(final, aside, moved, true));
            window->AsyncAdd(
                AsyncItem::Callback(
                    [=](const QVariant&) {
                      if (steps->failed()) return giveUp();
                      window->AsyncAdd(AsyncItem::MovePath(staging, final, moved, true));
                      window->AsyncAdd(
                          AsyncItem::Callback(
                              [=](const QVariant&) {
                                if (steps->failed()) {
                                  window->AsyncAdd(AsyncItem::MovePath(aside, final, nullptr, true));
                                  return giveUp();
                                }
                                steps->Answer();
                                // The old folder's removal is a change of its own.
                                const std::shared_ptr<PendingStore> removal = window->BeginStore(
                                    QStringLiteral("The old fixture profile folder ") +
                                    StringExtensions::PathInQuotes(aside) + QStringLiteral(" could not be deleted."));
                                removal->setRefusalEnd(
                                    QStringLiteral("The new profile is in place; the old folder stays in "
                                                   "the show beside it."));
                                window->AsyncAdd(AsyncItem::DeleteFile(
                                    aside, QVariant(), [removal](const QString&, qint64 result, const QVariant&) {
                                      removal->Answer(result, false);
                                    }));
                                if (self) self->ProfileUpdated(uuid, fresh->json);
                              },
                              QVariant()));
                    },
                    QVariant()));
          },
          QVariant()));
}

void DMXFixtureEditorPanel::ProfileUpdated(quint32 uuid, const nlohmann::ordered_json& json) {
  FixtureResourceManager* manager = editorWindow() ? editorWindow()->fixtures() : nullptr;
  if (manager)
    if (const std::shared_ptr<FixtureResource> cached = manager->FixtureWithUUID(uuid)) cached->json = json;
  ShowMessage(QString());
  ReadProfiles();
  BuildList();
  if (mEditorWindow) mEditorWindow->SendTalvic(QStringLiteral("LOAD PATCH"));
}

void DMXFixtureEditorPanel::DoDeleteSelectedFixtures() {
  if (!patchReadable()) return;
  // The open cell's text goes to its fixture before the rows change (one refused is dropped).
  mList->EditCellEnd();
  QList<qint64> indexes;
  for (qint64 row : mList->SelectedRows())
    if (row < qint64(mRows.size()) && mRows[row].kind == PatchList::kFixtureRow)
      indexes << mFixtures[size_t(mRows[row].fixtureIndex)].index;
  // From the last entry up, so that each removal leaves the file indexes still to come in place.
  std::sort(indexes.begin(), indexes.end(), std::greater<>());
  for (qint64 index : indexes) mPatch->PatchedFixture(index, std::nullopt);
  ReadPatch();
  BuildList();
  CheckTouched();
}
