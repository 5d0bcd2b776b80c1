#include "FunctionsAddEventWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "ColorExtensions.h"
#include "DisclosureListBox.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "FunctionHelpPage.h"
#include "FunctionModules.h"
#include "FunctionResource.h"
#include "PluginResource.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "SealedTextViewer.h"
#include "base/SuperListBox.h"
#include "base/ElidingLabel.h"
#include "base/ListBanner.h"
#include "base/SuperPushButton.h"
#include "panels/EditorWindowWidget.h"

namespace {
using FunctionHelpPage::EntryText;

const QString kPickerBuiltIn = QStringLiteral("Built-In");
const QString kPickerWidth = QStringLiteral("FunctionWindowPreferredWidth");
const QString kPickerHeight = QStringLiteral("FunctionWindowPreferredHeight");
const QString kPickerHoriz = QStringLiteral("SplitterPositionFunctionHoriz");
const QString kPickerVert = QStringLiteral("SplitterPositionFunctionVert");
constexpr qint64 kPickerRowHeight = 20;
constexpr qint64 kPickerTextOffset = 22;

qint64 PickerPreference(const QString& key) {
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return prefs ? prefs->IntegerValue(key, -1) : -1;
}

void SetPickerPreference(const QString& key, qint64 value) {
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences()) prefs->SetIntegerValue(key, value);
}

QImage PluginIcon(const PluginResource& plugin) {
  QImage icon;
  if (!plugin.icon.isEmpty()) icon.loadFromData(plugin.icon);
  return icon.isNull() ? ResourcePictures::Picture(QStringLiteral("Generic_Plugin")) : icon;
}

// Where a splitter's bar sits in the window: its left edge (a bar between columns) or top edge.
qint64 BarPosition(const QSplitter* splitter, const QWidget* window) {
  const QWidget* handle = splitter->handle(1);
  const QPoint at = handle->mapTo(window, QPoint(0, 0));
  return splitter->orientation() == Qt::Horizontal ? at.x() : at.y();
}

void MoveBar(QSplitter* splitter, const QWidget* window, qint64 position) {
  const QList<int> sizes = splitter->sizes();
  if (sizes.size() != 2) return;
  const qint64 delta = position - BarPosition(splitter, window);
  const int total = sizes[0] + sizes[1];
  const int first = int(std::clamp<qint64>(sizes[0] + delta, 0, total));
  splitter->setSizes({first, total - first});
}

// Where a window of `frame` size placed at `at` keeps all of its frame within `bounds`, as far as
// it is not larger.
QPoint WithinBounds(QPoint at, QSize frame, const QRect& bounds) {
  return {std::clamp(at.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - frame.width())),
          std::clamp(at.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - frame.height()))};
}

bool HasEntries(const QList<nlohmann::ordered_json>& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.is_object(); });
}

// Why a plugin's row lists nothing to add, in the words of the mode: the user learns where its
// entries are, or why those it declares cannot be reached. `instance` is the chosen instance.
QString NothingToAdd(const PluginResource& plugin, bool eventMode, const QString& instance) {
  const QString name = u'\'' + plugin.name + u'\'';
  if (!instance.isEmpty()) {
    return eventMode ? QStringLiteral("No handlers available.\nThe instances of ") + name +
                           QStringLiteral(" raise no events.")
                     : QStringLiteral("No functions available.\nThe instances of ") + name +
                           QStringLiteral(" offer no functions.");
  }
  const bool own = HasEntries(eventMode ? plugin.handlers : plugin.exports);
  const bool perInstance = HasEntries(eventMode ? plugin.instanceHandlers : plugin.instanceExports);
  const bool hasInstances = plugin.instances.is_object() && !plugin.instances.empty();
  // Handlers are stored, and functions called, under the plugin's class: without one, what it
  // declares for itself cannot be used. Its instances' are reached through the instances.
  if (own && plugin.className.isEmpty()) {
    const QString instancesToo =
        perInstance && hasInstances ? QStringLiteral(" Those of its instances can: open it at the left and choose one.")
                                    : QString();
    return eventMode
               ? QStringLiteral("No class name.\n") + name +
                     QStringLiteral(" declares events but names no class for them, so no handler can be added.") +
                     instancesToo
               : QStringLiteral("No class name.\n") + name +
                     QStringLiteral(" declares functions but names no class to call them through.") + instancesToo;
  }
  if (perInstance && hasInstances) {
    return eventMode
               ? QStringLiteral("No instance chosen.\n") + name +
                     QStringLiteral(" raises its events in its instances: open it at the left and choose one.")
               : QStringLiteral("No instance chosen.\n") + name +
                     QStringLiteral(" offers its functions in its instances: open it at the left and choose one.");
  }
  if (perInstance) {
    return eventMode ? QStringLiteral("No instances.\n") + name +
                           QStringLiteral(
                               " raises its events in its instances and has none yet: add one under "
                               "Plugins, on its Instances tab.")
                     : QStringLiteral("No instances.\n") + name +
                           QStringLiteral(
                               " offers its functions in its instances and has none yet: add one under "
                               "Plugins, on its Instances tab.");
  }
  return eventMode ? QStringLiteral("No handlers available.\n") + name +
                         QStringLiteral(" raises no events: choose another plugin at the left.")
                   : QStringLiteral("No functions available.\n") + name +
                         QStringLiteral(" offers none: choose another at the left.");
}
}  // namespace

FunctionsAddEventWindow::FunctionsAddEventWindow(EditorWindow& editorWindow, bool eventMode)
    : QDialog(EditorWindowWidget(&editorWindow)), mEditorWindow(&editorWindow), mEventMode(eventMode) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A window closes on its own (a memory card that cannot be written): the picker goes first,
  // while the window it reads from is still whole.
  if (EditorWindowHandle* handle = editorWindow.handle())
    connect(handle, &EditorWindowHandle::Closed, this, &QDialog::reject);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Add Event Handler"));
  CreateControls();
  setMinimumSize(600, 400);
  resize(600, 434);
  const qint64 width = PickerPreference(kPickerWidth);
  const qint64 height = PickerPreference(kPickerHeight);
  if (width > 0 && height > 0) resize(int(width), int(height));
}

FunctionsAddEventWindow::~FunctionsAddEventWindow() { Closing(); }

void FunctionsAddEventWindow::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setSpacing(8);

  mSplitterHorizontal = new QSplitter(Qt::Vertical, this);
  mSplitterHorizontal->setChildrenCollapsible(false);
  mSplitterVertical = new QSplitter(Qt::Horizontal);
  mSplitterVertical->setChildrenCollapsible(false);

  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(4);
  mModuleLabel = new QLabel(QStringLiteral("Modules:"));
  mPluginList = new DisclosureListBox;
  mPluginList->setObjectName(QStringLiteral("PluginList"));
  mPluginList->SetDefaultRowHeight(kPickerRowHeight);
  mPluginList->setMinimumWidth(kModulesLeastWidth);
  leftLayout->addWidget(mModuleLabel);
  leftLayout->addWidget(mPluginList, 1);
  mSpinner = new QProgressBar(mPluginList);
  mSpinner->setRange(0, 0);
  mSpinner->setTextVisible(false);
  mSpinner->setFixedHeight(6);
  mSpinner->hide();

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(4);
  mHandlerLabel = new ElidingLabel(QStringLiteral("Event Handlers:"));
  mHandlerList = new SuperListBox;
  mHandlerList->setObjectName(QStringLiteral("HandlerList"));
  mHandlerList->SetDefaultRowHeight(kPickerRowHeight);
  mHandlerList->setMinimumWidth(160);
  rightLayout->addWidget(mHandlerLabel);
  rightLayout->addWidget(mHandlerList, 1);

  mSplitterVertical->addWidget(left);
  mSplitterVertical->addWidget(right);
  mSplitterVertical->setStretchFactor(0, 0);
  mSplitterVertical->setStretchFactor(1, 1);
  mSplitterVertical->setSizes({154, 388});

  // A plugin writes its handlers' help: the page loads nothing it names.
  mHelpView = new SealedTextViewer;
  mHelpView->setObjectName(QStringLiteral("HelpView"));
  // Links never leave the page: the examples' "Add" links are the window's, nothing else opens.
  mHelpView->setOpenLinks(false);
  mHelpView->setOpenExternalLinks(false);
  mHelpView->setMinimumHeight(60);
  connect(mHelpView, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    HelpView_CancelLoad(QUrl(QStringLiteral("vestro-help:/")).resolved(url).toString());
  });

  mSplitterHorizontal->addWidget(mSplitterVertical);
  mSplitterHorizontal->addWidget(mHelpView);
  mSplitterHorizontal->setStretchFactor(0, 1);
  mSplitterHorizontal->setStretchFactor(1, 1);
  mSplitterHorizontal->setSizes({196, 150});
  layout->addWidget(mSplitterHorizontal, 1);

  auto* buttons = new QHBoxLayout;
  mInUseWarningLabel = new QLabel(QStringLiteral("This handler is already in use."));
  mInUseWarningLabel->hide();
  mCancelButton = new SuperPushButton(QStringLiteral("Cancel"));
  mAddButton = new SuperPushButton(QStringLiteral("Add"));
  mAddButton->setDefault(true);
  mAddButton->setAutoDefault(true);
  mCancelButton->setAutoDefault(false);
  mAddButton->setEnabled(false);
  mAddButton->setMinimumWidth(80);
  mCancelButton->setMinimumWidth(80);
  buttons->addWidget(mInUseWarningLabel);
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mAddButton);
  layout->addLayout(buttons);

  setTabOrder(mPluginList, mAddButton);
  setTabOrder(mAddButton, mCancelButton);
  setTabOrder(mCancelButton, mHandlerList);
  setTabOrder(mHandlerList, mHelpView);

  mPluginList->IsRowExpandable = [this](qint64 row) {
    const ModuleRow* data = Row(row);
    if (!data) return false;
    if (data->kind == ModuleRow::kBuiltIn) return true;
    return data->kind == ModuleRow::kModule && data->plugin->instances.is_object() && !data->plugin->instances.empty();
  };
  mPluginList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PluginList_PaintCellText(g, row, column, x, y);
  };
  mHandlerList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return HandlerList_PaintCellText(g, row, column, x, y);
  };
  connect(mPluginList, &SuperListBox::RowExpanding, this, &FunctionsAddEventWindow::PluginList_RowExpanding);
  connect(mPluginList, &SuperListBox::RowCollapsing, this, &FunctionsAddEventWindow::PluginList_RowCollapsing);
  connect(mPluginList, &SuperListBox::UserChanged, this, &FunctionsAddEventWindow::PluginList_UserChanged);
  connect(mPluginList, &SuperListBox::DoublePressed, this, &FunctionsAddEventWindow::PluginList_DoublePressed);
  connect(mHandlerList, &SuperListBox::UserChanged, this, &FunctionsAddEventWindow::HandlerList_UserChanged);
  connect(mHandlerList, &SuperListBox::DoublePressed, this, &FunctionsAddEventWindow::HandlerList_DoublePressed);
  connect(mAddButton, &QPushButton::clicked, this, &FunctionsAddEventWindow::DoAdd);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(mSplitterHorizontal, &QSplitter::splitterMoved, this, &FunctionsAddEventWindow::SplitterHorizontal_UserMoved);
  connect(mSplitterVertical, &QSplitter::splitterMoved, this, &FunctionsAddEventWindow::SplitterVertical_UserMoved);
}

void FunctionsAddEventWindow::ShowOver(QWidget* over) {
  setWindowModality(Qt::ApplicationModal);
  if (over) {
    const QRect frame = over->window()->frameGeometry();
    const QRect bounds = over->window()->screen() ? over->window()->screen()->availableGeometry() : frame;
    const QPoint at(int(frame.left() + frame.width() * 0.5 - width() * 0.5),
                    int(frame.top() + frame.height() * 0.5 - height() * 0.5));
    move(WithinBounds(at, frameGeometry().size(), bounds));
  }
  show();
  raise();
  activateWindow();
}

// ---- Opening and closing ------------------------------------------------------------------------

void FunctionsAddEventWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!mOpened) {
    mOpened = true;
    Opening();
  }
}

void FunctionsAddEventWindow::Opening() {
  const qint64 horizontal = PickerPreference(kPickerHoriz);
  if (horizontal >= 1) MoveBar(mSplitterHorizontal, this, horizontal);
  const qint64 vertical = PickerPreference(kPickerVert);
  if (vertical >= 1) MoveBar(mSplitterVertical, this, vertical);
  // The modules' column takes its names' width once, at its first names, where the user has not
  // placed its divider: never under the user's hand later.
  mFitModules = vertical < 1;
  // Only starts the listing of the show's handlers when none was made: the handler list marks
  // the handlers in use from it.
  if (mEventMode && mEditorWindow->handlers()) mEditorWindow->handlers()->Subscribe(nullptr);
  setWindowTitle(mEventMode ? QStringLiteral("Add Event Handler") : QStringLiteral("Insert Function Call"));
  if (mEditorWindow->plugins()) {
    mEditorWindow->plugins()->Subscribe(this);
  } else {
    BuildPluginList({});
  }
  // Nothing is chosen yet: the entry list says what to choose.
  BuildHandlerList(nullptr, QString(), nullptr);
  UpdateSplitterLimits();
  AppearanceListeners::Add(this);
}

void FunctionsAddEventWindow::Closing() {
  if (mClosed || !mOpened) return;
  mClosed = true;
  if (mEditorWindow->plugins()) mEditorWindow->plugins()->Unsubscribe(this);
  AppearanceListeners::Remove(this);
}

void FunctionsAddEventWindow::closeEvent(QCloseEvent* event) {
  Closing();
  QDialog::closeEvent(event);
}

void FunctionsAddEventWindow::done(int result) {
  Closing();
  QDialog::done(result);
}

void FunctionsAddEventWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!mOpened) return;
  SetPickerPreference(kPickerWidth, width());
  SetPickerPreference(kPickerHeight, height());
  UpdateSplitterLimits();
}

void FunctionsAddEventWindow::UpdateSplitterLimits() {
  // The left column ends at most at half the width plus 82; the lists keep at least the room
  // down to 116 and leave at least 120 below them.
  QWidget* left = mSplitterVertical->widget(0);
  const qint64 leftEdge = left->mapTo(this, QPoint(0, 0)).x();
  const qint64 maxVertical = qint64(width() / 2.0 + 82);
  left->setMaximumWidth(int(std::max<qint64>(left->minimumWidth(), maxVertical - leftEdge)));
  const qint64 topEdge = mSplitterHorizontal->mapTo(this, QPoint(0, 0)).y();
  const qint64 minHorizontal = 116;
  const qint64 maxHorizontal = height() - 120;
  mSplitterVertical->setMinimumHeight(int(std::max<qint64>(0, minHorizontal - topEdge)));
  mSplitterVertical->setMaximumHeight(
      int(std::max<qint64>(mSplitterVertical->minimumHeight(), maxHorizontal - topEdge)));
  mSpinner->setGeometry(8, mPluginList->viewport()->height() / 2 - 3, std::max(8, mPluginList->width() - 16), 6);
}

void FunctionsAddEventWindow::SplitterHorizontal_UserMoved() {
  SetPickerPreference(kPickerHoriz, BarPosition(mSplitterHorizontal, this));
}

void FunctionsAddEventWindow::SplitterVertical_UserMoved() {
  SetPickerPreference(kPickerVert, BarPosition(mSplitterVertical, this));
}

void FunctionsAddEventWindow::AppearanceChanged() {
  const std::optional<Json> entry = mCurrentHandler;
  DisplayHelp(entry ? &*entry : nullptr);
}

void FunctionsAddEventWindow::ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) {
  if (code == ResourceManager::kNotListedYet) {
    mSpinner->show();
    mPluginList->setEmptyText(QString());
    return;
  }
  // Added, removed or reloaded plugins: the list is built again from the whole current list,
  // so that a later listing never leaves only its news in it. Plugins removed are told while the
  // list still holds them.
  if (code != ResourceManager::kAdded && code != ResourceManager::kRemoved && code != ResourceManager::kUpdated) return;
  mSpinner->hide();
  mPlugins.clear();
  for (const std::shared_ptr<Resource>& resource : mEditorWindow->plugins()->List()) {
    if (code == ResourceManager::kRemoved && resources.contains(resource)) continue;
    if (auto plugin = std::dynamic_pointer_cast<PluginResource>(resource)) mPlugins << plugin;
  }
  BuildPluginList(mPlugins);
}

// ---- Module list ------------------------------------------------------------------------------

const FunctionsAddEventWindow::ModuleRow* FunctionsAddEventWindow::Row(qint64 row) const {
  if (row < 0 || row >= mPluginList->RowCount()) return nullptr;
  const auto it = mModuleRows.constFind(mPluginList->RowTag(row).toLongLong());
  return it == mModuleRows.constEnd() ? nullptr : &*it;
}

qint64 FunctionsAddEventWindow::AddRowTag(const ModuleRow& row) {
  const qint64 key = mNextModuleRow++;
  mModuleRows.insert(key, row);
  return key;
}

void FunctionsAddEventWindow::BuildPluginList(const QList<std::shared_ptr<PluginResource>>& plugins) {
  mPluginList->DeleteAllRows();
  mModuleRows.clear();
  // Only plugins give events; functions always have the built-in modules.
  mPluginList->setEmptyText(mEventMode ? QStringLiteral("No plugins.\nEvents come from plugins.") : QString());
  if (!mEventMode && !FunctionModules::LoadRootFunctions(*mEditorWindow).isEmpty()) {
    mPluginList->AddRow({kPickerBuiltIn});
    const qint64 row = mPluginList->RowCount() - 1;
    mPluginList->SetRowTag(row, AddRowTag({ModuleRow::kBuiltIn, nullptr, QString(), true}));
    if (FunctionModules::ShouldBeRowExpandedAt(kPickerBuiltIn)) mPluginList->SetRowExpanded(row, true);
  }
  for (const std::shared_ptr<PluginResource>& plugin : plugins) AddModuleRow(plugin, mPluginList->RowCount(), 0, false);
  // An empty list says where its rows come from in a few lines, not a word a line: the column
  // takes the width for them from the list beside it, which keeps its own least width.
  const bool speaks = mPluginList->RowCount() == 0 && !mPluginList->emptyText().isEmpty();
  const int banner =
      speaks ? ListBanner::WidthForLines(*mPluginList->viewport(), mPluginList->emptyText(), kModulesBannerLines) +
                   2 * mPluginList->frameWidth()
             : 0;
  mPluginList->setMinimumWidth(std::max(kModulesLeastWidth, banner));
  FitModuleNames();
}

void FunctionsAddEventWindow::FitModuleNames() {
  QFont bold = mPluginList->font();
  bold.setBold(true);
  const QFontMetrics names(bold);
  int widest = 0;
  for (qint64 row = 0; row < mPluginList->RowCount(); ++row) {
    const ModuleRow* data = Row(row);
    if (!data || data->kind != ModuleRow::kModule || mPluginList->RowDepth(row) != 0) continue;
    const QString name = mPluginList->CellText(row, 0);
    widest = std::max(widest, names.horizontalAdvance(name));
    mPluginList->SetCellToolTip(row, 0, name);
  }
  if (widest == 0 || !mFitModules) return;
  mFitModules = false;
  QWidget* left = mSplitterVertical->widget(0);
  const int wanted = int(mPluginList->TextIndent(0) + kPickerTextOffset + SuperListBox::kTextInset) + widest +
                     2 * mPluginList->frameWidth() + mPluginList->verticalScrollBar()->sizeHint().width();
  if (left->width() >= wanted) return;
  // The window grows by what the column lacks while the entries beside it keep their room, as
  // far as its screen's free area lets it.
  if (QScreen* screen = this->screen()) {
    const int most = screen->availableGeometry().width() - (frameGeometry().width() - width());
    if (width() < most) {
      resize(std::min(most, width() + wanted - left->width()), height());
      layout()->activate();
      move(WithinBounds(frameGeometry().topLeft(), frameGeometry().size(), screen->availableGeometry()));
    }
  }
  const int room = mSplitterVertical->width() - mSplitterVertical->handleWidth();
  const int leftWidth = std::min(wanted, room - mSplitterVertical->widget(1)->minimumSizeHint().width());
  mSplitterVertical->setSizes({leftWidth, std::max(0, room - leftWidth)});
}

void FunctionsAddEventWindow::AddModuleRow(const std::shared_ptr<PluginResource>& module, qint64 at, qint64 depth,
                                           bool builtIn) {
  mPluginList->InsertRows(at, {{module->name}}, depth,
                          {QVariant(AddRowTag({ModuleRow::kModule, module, QString(), builtIn}))});
  if (mPluginList->IsRowExpandable(at) && FunctionModules::ShouldBeRowExpandedAt(module->name))
    mPluginList->SetRowExpanded(at, true);
}

void FunctionsAddEventWindow::PluginList_RowExpanding(qint64 row) {
  const ModuleRow* data = Row(row);
  if (!data) return;
  if (data->kind == ModuleRow::kBuiltIn) {
    FunctionModules::RememberRowExpandedAt(kPickerBuiltIn, true);
    // Each module goes directly below the one before and its own expanded rows.
    qint64 at = row + 1;
    for (const std::shared_ptr<PluginResource>& module : FunctionModules::LoadRootFunctions(*mEditorWindow)) {
      AddModuleRow(module, at, 1, true);
      ++at;
      while (at < mPluginList->RowCount() && mPluginList->RowDepth(at) > 1) ++at;
    }
    return;
  }
  if (data->kind != ModuleRow::kModule) return;
  const ModuleRow module = *data;
  FunctionModules::RememberRowExpandedAt(module.plugin->name, true);
  const qint64 depth = mPluginList->RowDepth(row) + 1;
  // Under a built-in module its groups; under a plugin its instances, whatever their settings
  // hold (a setting named "list" makes no group).
  const QStringList names = module.builtIn ? [&] {
    QStringList groups;
    for (const FunctionModules::Group& group : FunctionModules::Groups(*module.plugin)) groups << group.name;
    return groups;
  }()
                                           : FunctionModules::InstanceNames(*module.plugin);
  qint64 at = row + 1;
  for (const QString& name : names) {
    const ModuleRow child{module.builtIn ? ModuleRow::kGroup : ModuleRow::kInstance, module.plugin, name,
                          module.builtIn};
    mPluginList->InsertRows(at++, {{name}}, depth, {QVariant(AddRowTag(child))});
  }
}

void FunctionsAddEventWindow::PluginList_RowCollapsing(qint64 row) {
  const ModuleRow* data = Row(row);
  if (!data) return;
  if (data->kind == ModuleRow::kBuiltIn) {
    FunctionModules::RememberRowExpandedAt(kPickerBuiltIn, false);
  } else if (data->kind == ModuleRow::kModule) {
    FunctionModules::RememberRowExpandedAt(data->plugin->name, false);
  }
}

bool FunctionsAddEventWindow::PluginList_PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  const ModuleRow* data = Row(row);
  if (!data || column != 0) return false;
  const QString text = mPluginList->CellText(row, 0);
  switch (data->kind) {
    case ModuleRow::kModule: {
      if (!data->plugin->valid) return true;
      g.drawImage(QRect(int(x), 2, 16, 16), PluginIcon(*data->plugin));
      QFont bold = g.font();
      bold.setBold(true);
      g.setFont(bold);
      SuperListBox::DrawCellText(g, x + kPickerTextOffset, y, text);
      return true;
    }
    case ModuleRow::kInstance: {
      const QImage bullet = ResourcePictures::Picture(DisclosureListBox::EmphasizedSelection(*mPluginList, row)
                                                          ? QStringLiteral("Bullet_Instance_Selected")
                                                          : QStringLiteral("Bullet_Instance"));
      g.drawImage(QPoint(int(x), 2), bullet);
      SuperListBox::DrawCellText(g, x + kPickerTextOffset, y, text);
      return true;
    }
    case ModuleRow::kGroup:
      SuperListBox::DrawCellText(g, x, y, text);
      return true;
    case ModuleRow::kBuiltIn: {
      QFont bold = g.font();
      bold.setBold(true);
      g.setFont(bold);
      return false;
    }
  }
  return false;
}

void FunctionsAddEventWindow::PluginList_UserChanged() {
  const ModuleRow* data = Row(mPluginList->selectedRow());
  if (!data) {
    mPlugin.reset();
    mInstance.clear();
    BuildHandlerList(nullptr, QString(), nullptr);
    return;
  }
  const QList<Json> none;
  switch (data->kind) {
    case ModuleRow::kModule:
      mPlugin = data->plugin;
      mInstance.clear();
      BuildHandlerList(data->plugin, QString(), &none);
      return;
    case ModuleRow::kInstance:
      mPlugin = data->plugin;
      mInstance = data->name;
      BuildHandlerList(data->plugin, data->name, &none);
      return;
    case ModuleRow::kGroup: {
      mPlugin = data->plugin;
      mInstance.clear();
      QList<Json> entries;
      for (const FunctionModules::Group& group : FunctionModules::Groups(*data->plugin)) {
        if (group.name == data->name) {
          entries = group.entries;
          break;
        }
      }
      BuildHandlerList(data->plugin, data->name, &entries);
      return;
    }
    case ModuleRow::kBuiltIn:
      BuildHandlerList(nullptr, QString(), &none);
      return;
  }
}

void FunctionsAddEventWindow::PluginList_DoublePressed() {
  const qint64 row = mPluginList->lastRow();
  const ModuleRow* data = Row(row);
  if (data && data->kind == ModuleRow::kModule && mPluginList->IsRowExpandable(row))
    mPluginList->SetRowExpanded(row, !mPluginList->RowExpanded(row));
}

// ---- Handler list -----------------------------------------------------------------------------

bool FunctionsAddEventWindow::IsInUse(const QString& name, const QString& className, const QString& instance) const {
  const FunctionResourceManager* handlers = mEditorWindow->handlers();
  return handlers && (handlers->NameTaken(className, name) || handlers->NameTaken(instance, name));
}

void FunctionsAddEventWindow::BuildHandlerList(const std::shared_ptr<PluginResource>& plugin, const QString& instance,
                                               const QList<Json>* entries) {
  mHandlerList->DeleteAllRows();
  mEntries.clear();
  mAddButton->setEnabled(false);
  mInUseWarningLabel->hide();
  DisplayHelp(nullptr);
  const QString modeText = mEventMode ? QStringLiteral("Event Handlers:") : QStringLiteral("Functions:");
  // A built-in module keeps its entries in groups; a plugin keeps them by itself or per instance.
  const ModuleRow* chosen = Row(mPluginList->selectedRow());
  const bool builtIn = chosen && chosen->builtIn;
  if (!plugin || (plugin->className.isEmpty() && instance.isEmpty())) {
    // Nothing that holds entries is chosen (or a built-in module, whose groups hold them): the
    // empty list says where they are.
    mHandlerLabel->setFullText(modeText);
    if (plugin && builtIn)
      mHandlerList->setEmptyText(QStringLiteral("No group chosen.\nOpen '") + plugin->name +
                                 QStringLiteral("' at the left and choose one of its groups to see its functions."));
    else if (plugin)
      mHandlerList->setEmptyText(NothingToAdd(*plugin, mEventMode, QString()));
    else if (mEventMode && mPluginList->RowCount() == 0)
      // Nothing at the left to choose: the way to events is a plugin installed first.
      mHandlerList->setEmptyText(QStringLiteral(
          "No event handlers to add.\nInstall a plugin on the Plugins page: the events it gives are handled here."));
    else if (mEventMode)
      mHandlerList->setEmptyText(QStringLiteral(
          "No plugin chosen.\nChoose a plugin or one of its instances at the left to see its event handlers."));
    else
      mHandlerList->setEmptyText(
          QStringLiteral("No module chosen.\nChoose a plugin or an instance at the left, or open Built-In and a "
                         "module and choose one of its groups, to see its functions."));
    return;
  }
  QString owner = instance;
  QString groupSuffix;
  const QList<Json>* list = nullptr;
  QList<Json> pluginEntries;
  if (entries && !entries->isEmpty()) {
    list = entries;
    groupSuffix = u'/' + owner;
    owner.clear();
  } else {
    if (!owner.isEmpty()) {
      pluginEntries = mEventMode ? plugin->instanceHandlers : plugin->instanceExports;
    } else {
      pluginEntries = mEventMode ? plugin->handlers : plugin->exports;
    }
    list = &pluginEntries;
  }
  if (!owner.isEmpty()) {
    mHandlerLabel->setFullText(
        (mEventMode ? QStringLiteral("Event Handlers for '") : QStringLiteral("Functions in '")) + owner +
        QStringLiteral("' instance of '") + plugin->name + QStringLiteral("':"));
  } else if (plugin->service) {
    mHandlerLabel->setFullText(
        (mEventMode ? QStringLiteral("Global Event Handlers for '") : QStringLiteral("Global Functions in '")) +
        plugin->name + QStringLiteral("':"));
  } else {
    mHandlerLabel->setFullText(
        (mEventMode ? QStringLiteral("Event Handlers for '") : QStringLiteral("Functions in '")) + plugin->name +
        groupSuffix + QStringLiteral("':"));
  }
  QList<std::pair<QString, Json>> rows;
  for (const Json& entry : *list) {
    if (entry.is_object()) rows.append({FunctionModules::RowText(entry), entry});
  }
  mHandlerList->setEmptyText(builtIn ? QStringLiteral("No functions available.\nThis group offers none: choose "
                                                      "another at the left.")
                                     : NothingToAdd(*plugin, mEventMode, owner));
  if (rows.isEmpty()) return;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  for (const auto& [text, entry] : rows) {
    mHandlerList->AddRow({text});
    const qint64 row = mHandlerList->RowCount() - 1;
    mHandlerList->SetRowTag(row, QVariant(qint64(mEntries.size())));
    mEntries << entry;
    if (mEventMode && IsInUse(EntryText(entry, "name", QStringLiteral("?")), plugin->className, owner))
      mHandlerList->SetCellTag(row, 0, QVariant(qint64(1)));
  }
}

bool FunctionsAddEventWindow::HandlerList_PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  const QVariant tag = mHandlerList->RowTag(row);
  if (column != 0 || !tag.isValid() || tag.toLongLong() < 0 || tag.toLongLong() >= mEntries.size()) return false;
  const Json& entry = mEntries.at(tag.toLongLong());
  const bool selected = DisclosureListBox::EmphasizedSelection(*mHandlerList, row);
  if (mHandlerList->CellTag(row, 0).toLongLong() == 1 && !selected)
    g.setPen(mHandlerList->palette().color(QPalette::Disabled, QPalette::Text));
  const QString bullet = mEventMode ? QStringLiteral("Bullet_Handler") : QStringLiteral("Bullet_Function");
  g.drawImage(QPoint(int(x), 2), ResourcePictures::Picture(selected ? bullet + QStringLiteral("_Selected") : bullet));
  const QString colour = EntryText(entry, "color");
  static const QRegularExpression kEntryColour(QStringLiteral("^#?[0-9A-Fa-f]{6}$"));
  if (!selected && kEntryColour.match(colour).hasMatch()) {
    // The entry's own colour, shaded only as far as its text needs to stay readable.
    g.setPen(
        ColorExtensions::Legible(ColorExtensions::WebColor(colour), mHandlerList->palette().color(QPalette::Base)));
  }
  SuperListBox::DrawCellText(g, x + kPickerTextOffset, y, mHandlerList->CellText(row, 0));
  return true;
}

const FunctionsAddEventWindow::Json* FunctionsAddEventWindow::SelectedEntry() const {
  const qint64 row = mHandlerList->selectedRow();
  if (row < 0) return nullptr;
  const QVariant tag = mHandlerList->RowTag(row);
  if (!tag.isValid()) return nullptr;
  const qint64 index = tag.toLongLong();
  return index >= 0 && index < mEntries.size() ? &mEntries.at(index) : nullptr;
}

void FunctionsAddEventWindow::HandlerList_UserChanged() {
  const Json* entry = SelectedEntry();
  DisplayHelp(entry);
  if (!entry) {
    mAddButton->setEnabled(false);
    mInUseWarningLabel->hide();
    return;
  }
  const bool inUse = mHandlerList->CellTag(mHandlerList->selectedRow(), 0).toLongLong() == 1;
  mInUseWarningLabel->setVisible(inUse);
  mAddButton->setEnabled(!inUse);
}

void FunctionsAddEventWindow::HandlerList_DoublePressed() {
  if (SelectedEntry() && mAddButton->isEnabled()) DoAdd();
}

// ---- Result -----------------------------------------------------------------------------------

void FunctionsAddEventWindow::DoAdd() {
  const Json* selected = SelectedEntry();
  if (!selected) return;
  // The in-use rule holds for every road to Add, not only the button's state.
  if (mHandlerList->CellTag(mHandlerList->selectedRow(), 0).toLongLong() == 1) return;
  const Json entry = *selected;
  const QString target = !mInstance.isEmpty() ? mInstance : (mPlugin ? mPlugin->className : QString());
  if (mEventMode) {
    emit AddEventHandler(entry, target);
  } else {
    emit AddFunction(entry, target);
  }
  accept();
}

void FunctionsAddEventWindow::DisplayHelp(const Json* entry) {
  mCurrentHandler = entry ? std::optional<Json>(*entry) : std::nullopt;
  FunctionHelpPage::Page page = FunctionHelpPage::Build(entry, FunctionHelpPage::CurrentColours());
  mExamples = page.examples;
  mHelpPage = page.html;
  mHelpView->setHtml(mHelpPage);
}

bool FunctionsAddEventWindow::HelpView_CancelLoad(const QString& url) {
  const qint64 n = FunctionHelpPage::ExampleNumber(url);
  if (n <= 0) return false;
  if (n <= mExamples.size()) emit AddText(mExamples.at(n - 1));
  accept();
  return true;
}
