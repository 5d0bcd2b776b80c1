#include "PluginsEditorPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ColorExtensions.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "ListWords.h"
#include "OptionKey.h"
#include "PluginActions.h"
#include "PluginCodePanel.h"
#include "PluginMetaEditorPanel.h"
#include "PluginResource.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "PluginListWidget.h"
#include "PreferencesModule.h"
#include "StringExtensionsTruncate.h"
#include "editor/EditorPanelRegistry.h"
#include "panels/OpenEditors.h"
#include "panels/PanelTitle.h"
#include "EditorWindow.h"

namespace {
// The list is narrow: empty, it and its caption say the head of what every empty list says, the
// Overview beside it all of it.
const ListWords::Counted kPluginsWords = {ListWords::Head(QStringLiteral("Plugins")), QStringLiteral(" plugin"),
                                          QStringLiteral(" plugins")};
const QString kPluginsEmpty = ListWords::Empty(QStringLiteral("Plugins"), QStringLiteral("Plugin"),
                                               QStringLiteral("drag a plugin package (.v2p) or folder here"));


const QString kDeveloperModeKey = QStringLiteral("PluginDeveloperMode");

// A row's three lines (name, brief, credit) travel in its text, one per line, so that the list's
// keyboard search and accessibility read them; PluginRowDelegate draws them.
QString RowText(const PluginResource& plugin) {
  return plugin.name + u'\n' + plugin.brief + u'\n' + PluginCredit(plugin);
}

// Draws a plugin row: its icon in a square at the left, beside it the name in a larger bold font,
// the brief, and the credit in italics in a quieter colour. Where the list is narrower than a text
// it wraps between words, a camel-case name's too, never inside one (a word too long for the row
// is cut with "…", the name whole in the row's tool tip), and the row grows to hold it
// (a text of more than kMostLines ends in "…" on its last); the row grows with the font too,
// never below the design height.
class PluginRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static constexpr int kMargin = 6;
  static constexpr int kIconSize = 48;
  static constexpr int kTextLeft = 62;
  static constexpr int kDesignHeight = 60;

  static QFont NameFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(base.pointSizeF() * 1.3);
    return font;
  }
  static QFont SmallFont(const QFont& base, bool italic) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.9);
    font.setItalic(italic);
    return font;
  }

  // The width a row's texts take whole: the icon's column, then the longest of its three lines.
  static int TextWidth(const QFont& base, const QString& rowText) {
    const QStringList lines = rowText.split(u'\n');
    int widest = 0;
    for (int line = 0; line < lines.size() && line < 3; ++line) {
      const QFont font = line == 0 ? NameFont(base) : SmallFont(base, line == 2);
      widest = std::max(widest, QFontMetrics(font).horizontalAdvance(lines.at(line)));
    }
    return kTextLeft + widest + 8;
  }

  static constexpr int kMostLines = 8;

  // A row's three texts in their fonts, each as the lines it takes in `width`: at least one (an
  // empty brief keeps its line), at most kMostLines.
  struct Paragraph {
    QFont font;
    QStringList lines;
  };
  static QList<Paragraph> Paragraphs(const QFont& base, const QString& rowText, int width) {
    const QStringList texts = rowText.split(u'\n');
    QList<Paragraph> paragraphs;
    for (int number = 0; number < 3; ++number) {
      Paragraph paragraph{number == 0 ? NameFont(base) : SmallFont(base, number == 2), {}};
      const QString text = number < texts.size() ? texts.at(number) : QString();
      paragraph.lines = StringExtensions::WrapName(text, paragraph.font, width, kMostLines);
      paragraphs << paragraph;
    }
    return paragraphs;
  }
  // The width a row's texts have in a row `rowWidth` wide.
  static int TextRoom(int rowWidth) { return std::max(0, rowWidth - kTextLeft - 8); }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The row spans the list's view.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int rowWidth = view ? view->viewport()->width() : option.rect.width();
    int text = 2 * kMargin;
    for (const Paragraph& paragraph :
         Paragraphs(option.font, index.data(Qt::DisplayRole).toString(), TextRoom(rowWidth)))
      text += int(paragraph.lines.size()) * QFontMetrics(paragraph.font).height();
    return QSize(kTextLeft, std::max({kDesignHeight, text, kIconSize + 2 * kMargin}));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override {
    QStyleOptionViewItem option = given;
    initStyleOption(&option, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background as the list draws it: alternating rows, selection, focus.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    const QRect row = option.rect;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    painter->save();
    const QRect iconRect(row.left() + kMargin, row.top() + kMargin, kIconSize, kIconSize);
    icon.paint(painter, iconRect, Qt::AlignCenter);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The colours of the background the style drew: an inactive window's selection is another.
    const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                     : QPalette::Inactive;
    const QColor back = option.palette.color(
        group, selected ? QPalette::Highlight : index.row() % 2 == 1 ? QPalette::AlternateBase : QPalette::Base);
    const QColor text =
        ColorExtensions::Legible(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text), back);
    // The credit a little quieter than the text, still readable on its background.
    const QColor quiet = ColorExtensions::Legible(
        QColor::fromRgbF(text.redF() * 0.75f + back.redF() * 0.25f, text.greenF() * 0.75f + back.greenF() * 0.25f,
                         text.blueF() * 0.75f + back.blueF() * 0.25f),
        back);
    int top = row.top() + kMargin;
    const QList<Paragraph> paragraphs =
        Paragraphs(option.font, index.data(Qt::DisplayRole).toString(), TextRoom(row.width()));
    for (int number = 0; number < paragraphs.size(); ++number) {
      const Paragraph& paragraph = paragraphs.at(number);
      const QFontMetrics metrics(paragraph.font);
      painter->setFont(paragraph.font);
      painter->setPen(number == 2 ? quiet : text);
      for (const QString& piece : paragraph.lines) {
        painter->drawText(QPoint(row.left() + kTextLeft, top + metrics.ascent()), piece);
        top += metrics.height();
      }
    }
    painter->restore();
  }
};

}  // namespace

// The tabs and their page: they ask for the width the tabs take whole (or the least the page
// needs, if more), so that the list beside them takes no more than they leave.
class PluginTabsArea : public QWidget {
 public:
  using QWidget::QWidget;
  QTabBar* tabs = nullptr;
  QSize sizeHint() const override {
    QSize hint = QWidget::sizeHint();
    hint.setWidth(std::max(minimumSizeHint().width(), tabs ? tabs->sizeHint().width() : 0));
    return hint;
  }
};

namespace {

QToolButton* StripButton(const QString& text, const QString& tip, const QString& iconName, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setIcon(QIcon::fromTheme(iconName));
  button->setAutoRaise(false);
  return button;
}

}  // namespace

void PluginsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPlugins),
                                [](const QVariant&) { return new PluginsEditorPanel(); });
}

PluginsEditorPanel::PluginsEditorPanel(QWidget* parent)
    : VSEditorPanel(parent),
      mList(new PluginListWidget(this)),
      mLoading(new QFrame(mList->viewport())),
      mAdd(StripButton(QStringLiteral("+"), QStringLiteral("Add Plugin"), QStringLiteral("list-add"), this)),
      mDelete(StripButton(QStringLiteral("−"), QStringLiteral("Remove Plugin"), QStringLiteral("list-remove"), this)),
      mSettings(StripButton(QStringLiteral("⚙"), QStringLiteral("Plugin Settings"), QStringLiteral("configure"), this)),
      mCaption(new QLabel(this)),
      mTabsArea(new PluginTabsArea(this)),
      mTabs(new QTabBar(mTabsArea)),
      mPanelView(new QStackedWidget(mTabsArea)),
      mRevert(new QPushButton(QStringLiteral("Revert"), this)),
      mApply(new QPushButton(QStringLiteral("Apply"), this)) {
  QFont bold = font();
  bold.setBold(true);

  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setItemDelegate(new PluginRowDelegate(mList));
  mList->setAlternatingRowColors(true);
  // Its rows are as tall as their wrapped texts, which follow the list's width.
  mList->setResizeMode(QListView::Adjust);
  mList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  mList->setAcceptDrops(true);
  mList->viewport()->setAcceptDrops(true);
  mList->setAccessibleName(QStringLiteral("Plugins"));
  mList->setEmptyText(kPluginsWords.none);
  mList->installEventFilter(this);
  mList->viewport()->installEventFilter(this);
  auto* loadingLabel = new QLabel(QStringLiteral("Loading"), mLoading);
  loadingLabel->setFont(bold);
  loadingLabel->setAlignment(Qt::AlignCenter);
  auto* wheel = new QProgressBar(mLoading);
  wheel->setRange(0, 0);  // busy: the listing's length is not known
  wheel->setTextVisible(false);
  wheel->setAccessibleName(QStringLiteral("Loading"));
  mLoading->setFrameShape(QFrame::StyledPanel);
  mLoading->setAutoFillBackground(true);
  mLoading->setBackgroundRole(QPalette::Button);
  mLoading->setForegroundRole(QPalette::ButtonText);
  mLoading->setMinimumWidth(137);
  auto* placardLayout = new QVBoxLayout(mLoading);
  placardLayout->setContentsMargins(16, 12, 16, 12);
  placardLayout->addWidget(loadingLabel);
  placardLayout->addWidget(wheel);
  mLoading->hide();
  // Centred across the list, a third of the way down.
  auto* placard = new QVBoxLayout(mList->viewport());
  placard->addStretch(1);
  placard->addWidget(mLoading, 0, Qt::AlignHCenter);
  placard->addStretch(2);

  mDelete->setEnabled(false);
  mSettings->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(QStringLiteral("Extras"), mSettings);
  mSettings->setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    menu->clear();
    QAction* developer = menu->addAction(QStringLiteral("Developer Mode"));
    developer->setCheckable(true);
    developer->setChecked(mDeveloperMode);
    connect(developer, &QAction::triggered, this, [this] { setDeveloperMode(!mDeveloperMode); });
  });
  mCaption->setFrameShape(QFrame::StyledPanel);
  mCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  mCaption->setIndent(6);

  mTabs->addTab(QStringLiteral("Overview"));
  mTabs->addTab(QStringLiteral("Instances"));
  mTabs->addTab(QStringLiteral("Information"));
  mTabs->addTab(QStringLiteral("Code"));
  mTabs->setTabVisible(kCode, false);
  mTabs->setExpanding(false);
  // Where the page is too narrow for the tabs (800×600 at 12 pt in developer mode), their names
  // stay whole and the bar scrolls them, rather than the last tab running past the page's edge.
  mTabs->setUsesScrollButtons(true);
  mTabs->setElideMode(Qt::ElideNone);
  mTabsArea->tabs = mTabs;
  // The width the tabs' page asks for changes with the page shown and its arrangement: the list
  // beside takes what it leaves then, not only when the section is resized.
  mTabsArea->installEventFilter(this);
  mTabs->setDrawBase(false);
  mPanelView->setFrameShape(QFrame::StyledPanel);
  mPanelView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  mRevert->setEnabled(false);
  mApply->setEnabled(false);

  auto* strip = new QHBoxLayout;
  strip->setSpacing(0);
  strip->addWidget(mAdd);
  strip->addWidget(mDelete);
  strip->addWidget(mSettings);
  strip->addWidget(mCaption, 1);
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  left->addWidget(mList, 1);
  left->addLayout(strip);
  auto* right = new QVBoxLayout(mTabsArea);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(mTabs, 0, Qt::AlignLeft);
  right->addWidget(mPanelView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(mRevert);
  buttons->addWidget(mApply);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(12, 8, 12, 12);
  PanelTitle::Add(page, this, QStringLiteral("Plugins"), QStringLiteral("plugins"),
                  QStringLiteral("Nav_Setting_Plugins"));
  auto* layout = new QGridLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(12);
  layout->addLayout(left, 0, 0);
  layout->addWidget(mTabsArea, 0, 1);
  layout->addLayout(buttons, 1, 0, 1, 2);
  // The list takes the width its rows need as far as the tabs keep theirs (FitListToRows); the
  // tabs' page takes the rest.
  layout->setColumnStretch(0, 0);
  layout->setColumnStretch(1, 1);
  mGrid = layout;
  layout->setRowStretch(0, 1);
  page->addLayout(layout, 1);
  // The list's least width follows the font.
  FitListToRows();

  connect(mList, &QListWidget::itemSelectionChanged, this, &PluginsEditorPanel::SelectionChanged);
  connect(mTabs, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && mTabs->isTabEnabled(index)) ShowTabPanel(index);
  });
  connect(mTabs, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0) ShowTabPanel(index);
  });
  connect(mAdd, &QToolButton::clicked, this, [this] {
    FileChooser::Request request;
    request.title = QStringLiteral("Add Plugin");
    request.actionCaption = QStringLiteral("Add");
    request.nameFilter = QStringLiteral("Vestro Plugin (*.v2p *.V2P)");
    request.about = this;
    if (const std::optional<QString> path = FileChooser::File(request)) UploadPlugin(QFileInfo(*path));
  });
  connect(mDelete, &QToolButton::clicked, this, [this] { DeletePlugin(mPlugin); });
  connect(mApply, &QPushButton::clicked, this, &PluginsEditorPanel::ApplyChanges);
  connect(mRevert, &QPushButton::clicked, this, [this] {
    if (mMetaEditorPanel) {
      // Cancel takes the metadata edits back too: they would otherwise stay in the plugin and be
      // stored with its next change.
      ShowTabPanel(kOverview);
      RevertChanges();
    } else if (mInfoPanel && mInfoPanel->editMode())
      mInfoPanel->EditModeCancel();
    else
      RevertChanges();
  });
  setTabOrder(mList, mTabs);
  setTabOrder(mTabs, mPanelView);
  setTabOrder(mPanelView, mAdd);
  setTabOrder(mAdd, mDelete);
  setTabOrder(mDelete, mSettings);
  setTabOrder(mSettings, mRevert);
  setTabOrder(mRevert, mApply);
}

PluginsEditorPanel::~PluginsEditorPanel() {
  if (!mSubscribed) return;
  // A closing window lets its managers go after its pages; one gone already has nothing to leave.
  if (EditorWindow* window = editorWindow())
    if (PluginResourceManager* plugins = window->plugins()) plugins->Unsubscribe(this);
}

void PluginsEditorPanel::Opening() {
  setDeveloperMode(false);
  mTabs->setCurrentIndex(kOverview);
  ShowTabPanel(kOverview);
  DisplayPlugin(nullptr);
}

void PluginsEditorPanel::PanelDidBecomeActive() {
  EditorWindow* window = editorWindow();
  if (!window || mSubscribed) return;
  mSubscribed = true;
  window->plugins()->Subscribe(this);
}

void PluginsEditorPanel::PanelWillBecomeInactive() {
  if (touched()) ApplyChanges();
}

void PluginsEditorPanel::TouchedChanged(bool) { UpdateApplyButtons(); }

void PluginsEditorPanel::setDeveloperMode(bool on) {
  mDeveloperMode = on;
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetIntegerValue(kDeveloperModeKey, on ? 1 : 0);
  if (mOverviewPanel) mOverviewPanel->setDeveloperMode(on);
  if (mInfoPanel) mInfoPanel->setDeveloperMode(on);
  // The script is a developer's business: its tab shows only in developer mode.
  if (!on && mTabs->currentIndex() == kCode) mTabs->setCurrentIndex(kOverview);
  mTabs->setTabVisible(kCode, on);
  // The bar keeps its old width until told that its size changed: the new tab would wait for
  // the next layout of the page.
  mTabs->updateGeometry();
  mTabs->adjustSize();
}

// ---- List

void PluginsEditorPanel::ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) {
  mLoading->setVisible(code == ResourceManager::kNotListedYet);
  mListed = code != ResourceManager::kNotListedYet;
  if (!mListed) {
    UpdateListCaption();
    return;
  }
  if (code == ResourceManager::kAdded) {
    for (const auto& resource : resources)
      if (auto plugin = std::dynamic_pointer_cast<PluginResource>(resource)) AddRow(plugin);
  } else if (code == ResourceManager::kRemoved) {
    for (const auto& resource : resources) {
      QListWidgetItem* row = RowOf(resource.get());
      if (!row) continue;
      const int index = mList->row(row);
      // The shown plugin goes first, its unsaved edits with it: nothing of it is stored again.
      const bool wasDisplayed = mRows.at(index) == mPlugin;
      if (wasDisplayed) DisplayPlugin(nullptr);
      // The list moves its selection to a neighbour while the row goes; that is no choice of the
      // user's. The selection goes with the shown row, as the details did.
      const QSignalBlocker quiet(mList);
      delete mList->takeItem(index);
      mRows.removeAt(index);
      FitListToRows();
      if (wasDisplayed) mList->clearSelection();
    }
  } else if (code == ResourceManager::kUpdated) {
    for (const auto& resource : resources)
      if (QListWidgetItem* row = RowOf(resource.get())) RefreshRow(row);
    if (mPlugin && RowOf(mPlugin.get())) {
      DisplayPlugin(mPlugin);
      CheckTouched();
    }
  }
  UpdateListCaption();
}

bool PluginsEditorPanel::HoldsEditsOf(const Resource& record) const {
  return &record == mPlugin.get() && mSettingsPanel && OpenEditors::CellEditor(*mSettingsPanel->InstanceList());
}

void PluginsEditorPanel::AddRow(const std::shared_ptr<PluginResource>& plugin) {
  if (RowOf(plugin.get())) return;
  mRows << plugin;
  auto* row = new QListWidgetItem(mList);
  RefreshRow(row);
}

void PluginsEditorPanel::RefreshRow(QListWidgetItem* row) {
  const std::shared_ptr<PluginResource> plugin = PluginOfRow(row);
  if (!plugin) return;
  row->setText(RowText(*plugin));
  row->setIcon(QIcon(PluginIcon(*plugin, PluginRowDelegate::kIconSize)));
  // A tool tip reads a name that looks like markup as rich text, and loads the files it names.
  row->setToolTip(Qt::convertFromPlainText(plugin->name, Qt::WhiteSpaceNoWrap));
  FitListToRows();
}

void PluginsEditorPanel::FitListToRows() {
  // As wide as the rows' texts, up to some 48 characters (a brief of hundreds is cut there), as far
  // as the tabs beside keep the width they ask for: they come first, the list's rows next, and the
  // tabs' page has the rest.
  const QFont font = mList->font();
  int widest = 0;
  for (int i = 0; i < mList->count(); ++i)
    widest = std::max(widest, PluginRowDelegate::TextWidth(font, mList->item(i)->text()));
  const int letter = QFontMetrics(font).averageCharWidth();
  const int most = PluginRowDelegate::kTextLeft + 8 + 48 * letter;
  const QRect room = mGrid ? mGrid->geometry() : QRect();
  // The Overview asks for its plugin's name whole beside the list; below that the list keeps its
  // least width and the name is cut.
  const int card = mOverviewPanel && mPanelView->currentWidget() == mOverviewPanel && mPlugin
                       ? mOverviewPanel->WholeNameWidth() + 2 * mPanelView->frameWidth()
                       : 0;
  const int left = room.width() - (mGrid ? mGrid->horizontalSpacing() : 0) - std::max(mTabsArea->sizeHint().width(), card);
  // Its rows wrap, so where the tabs need the room the list goes below its design width, down to
  // ten letters beside the icons.
  constexpr int kDesignWidth = 208;
  // The strip under the list (its buttons and the count) keeps its words too, the count as clear
  // of its frame's right end as of its left.
  const int strip = mAdd->sizeHint().width() + mDelete->sizeHint().width() + mSettings->sizeHint().width() +
                    mCaption->sizeHint().width() + mCaption->indent();
  // Nor does it go below the widest word of its names, up to its design width: its rows break
  // their names between words, and a word wider still (a name is the controller's, of any length)
  // is cut with "…" there, its tool tip whole.
  int word = 0;
  const QFontMetrics names(PluginRowDelegate::NameFont(font));
  for (int i = 0; i < mList->count(); ++i)
    for (const QString& part : StringExtensions::NameWords(mList->item(i)->text().section(u'\n', 0, 0)))
      word = std::max(word, names.horizontalAdvance(part));
  mList->setMinimumWidth(std::max(strip, std::min(kDesignWidth, mList->OuterWidth(PluginRowDelegate::kTextLeft + 8 +
                                                                                  std::max(word, 10 * letter)))));
  // Where the tabs leave less than its least, the list takes its least (a wanted width of none
  // would be Qt's own size for a list).
  mList->setWantedWidth(std::max(mList->minimumWidth(),
                                 std::min(std::max(kDesignWidth, mList->OuterWidth(std::min(widest, most))), left)));
}

void PluginsEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  FitListToRows();
}

QListWidgetItem* PluginsEditorPanel::RowOf(const Resource* resource) const {
  for (int i = 0; i < mRows.size(); ++i)
    if (mRows.at(i).get() == resource) return mList->item(i);
  return nullptr;
}

std::shared_ptr<PluginResource> PluginsEditorPanel::PluginOfRow(const QListWidgetItem* row) const {
  const int index = row ? mList->row(row) : -1;
  return index >= 0 && index < mRows.size() ? mRows.at(index) : nullptr;
}

void PluginsEditorPanel::UpdateListCaption() {
  const int count = mList->count();
  mCaption->setText(ListWords::Caption(count, kPluginsWords));
  FitListToRows();
  if (mOverviewPanel) mOverviewPanel->setNothingChosenText(NothingChosenText());
}

QString PluginsEditorPanel::NothingChosenText() const {
  if (!mListed) return QString();
  return mList->count() == 0 ? kPluginsEmpty : QStringLiteral("No plugin chosen.\nChoose one in the list at the left.");
}

void PluginsEditorPanel::SelectionChanged() {
  const QList<QListWidgetItem*> selected = mList->selectedItems();
  const std::shared_ptr<PluginResource> plugin = selected.isEmpty() ? nullptr : PluginOfRow(selected.first());
  if (plugin == mPlugin) return;
  if (touched()) ApplyChanges();
  DisplayPlugin(plugin);
  // The page is touched by the plugin it shows: one whose store was refused still holds its
  // edits, while the one left may have been refused before ApplyChanges returned.
  CheckTouched();
}

bool PluginsEditorPanel::AcceptsDrop(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return false;
  const QUrl first = data->urls().first();
  return first.isLocalFile() && FileExtensions::IsValidVestroPlugin(QFileInfo(first.toLocalFile()));
}

void PluginsEditorPanel::changeEvent(QEvent* event) {
  VSEditorPanel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitListToRows();
}

bool PluginsEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mTabsArea && event->type() == QEvent::LayoutRequest) FitListToRows();
  if (watched == mList->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (AcceptsDrop(drag->mimeData()))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!AcceptsDrop(drop->mimeData())) return true;
        drop->acceptProposedAction();
        for (const QUrl& url : drop->mimeData()->urls())
          if (url.isLocalFile()) UploadPlugin(QFileInfo(url.toLocalFile()));
        return true;
      }
      default:
        break;
    }
  } else if (watched == mList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
      DeletePlugin(mPlugin);
      return true;
    }
  }
  return VSEditorPanel::eventFilter(watched, event);
}

// ---- Detail tabs

void PluginsEditorPanel::DisplayPlugin(const std::shared_ptr<PluginResource>& plugin) {
  mPlugin = plugin;
  {
    // Disabling the chosen segment would move the bar to another one: Instances stays chosen,
    // disabled, its panel showing the new plugin.
    const QSignalBlocker quiet(mTabs);
    const int chosen = mTabs->currentIndex();
    mTabs->setTabEnabled(kInstances, plugin && plugin->service);
    mTabs->setCurrentIndex(chosen);
  }
  const QVariant value = plugin ? QVariant::fromValue(plugin) : QVariant();
  // The metadata editor edits the plugin shown and no other: it is filled again for the same
  // plugin and closed when another one is shown.
  if (mMetaEditorPanel) {
    if (mMetaEditorPanel->plugin() == plugin)
      mMetaEditorPanel->CopyToFields(value, false);
    else
      ShowTabPanel(kOverview);
  }
  if (mOverviewPanel) mOverviewPanel->CopyToFields(value, false);
  if (mSettingsPanel) mSettingsPanel->CopyToFields(value, false);
  if (mInfoPanel) mInfoPanel->CopyToFields(value, false);
  if (mCodePanel) mCodePanel->CopyToFields(value, false);
  // The list beside leaves the Overview the room of the name it shows now.
  FitListToRows();
  if (plugin) {
    mTabs->setEnabled(true);
    mDelete->setEnabled(true);
    return;
  }
  mDelete->setEnabled(false);
  mApply->setEnabled(false);
  mRevert->setEnabled(false);
  {
    const QSignalBlocker quiet(mTabs);
    mTabs->setCurrentIndex(kOverview);
  }
  ShowTabPanel(kOverview);
  mTabs->setEnabled(false);
  setTouched(false);
}

void PluginsEditorPanel::ClosePanel(QWidget* panel) {
  if (!panel) return;
  panel->disconnect(this);  // a closed panel reports nothing more, even before it is gone
  mPanelView->removeWidget(panel);
  panel->deleteLater();
}

void PluginsEditorPanel::ShowTabPanel(int index) {
  const QVariant value = mPlugin ? QVariant::fromValue(mPlugin) : QVariant();
  if (index == kOverview) {
    if (!mOverviewPanel) {
      mOverviewPanel = new PluginOverviewPanel;
      mOverviewPanel->setVestro(vestro());
      connect(mOverviewPanel, &PluginOverviewPanel::BeginEdit, this, [this] { ShowTabPanel(kMetaEditor); });
      mPanelView->addWidget(mOverviewPanel);
    }
    mPanelView->setCurrentWidget(mOverviewPanel);
    mOverviewPanel->setNothingChosenText(NothingChosenText());
    mOverviewPanel->CopyToFields(value, false);
    mOverviewPanel->setDeveloperMode(mDeveloperMode);
  } else {
    ClosePanel(std::exchange(mOverviewPanel, nullptr));
  }
  if (index == kInstances) {
    if (!mSettingsPanel) {
      mSettingsPanel = new PluginSettingsPanel;
      mSettingsPanel->setVestro(vestro());
      connect(mSettingsPanel, &PluginSettingsPanel::PluginTouched, this, [this](bool value) { setTouched(value); });
      // A listing's change held off the page while the cell was open is shown now.
      connect(mSettingsPanel, &PluginSettingsPanel::InstanceCellClosed, this, [this] {
        if (PluginResourceManager* manager = mPlugin && editorWindow() ? editorWindow()->plugins() : nullptr)
          manager->EditsBesideEnded(*mPlugin);
      });
      mPanelView->addWidget(mSettingsPanel);
    }
    mPanelView->setCurrentWidget(mSettingsPanel);
    mSettingsPanel->CopyToFields(value, false);
  } else {
    ClosePanel(std::exchange(mSettingsPanel, nullptr));
  }
  if (index == kInformation) {
    if (!mInfoPanel) {
      mInfoPanel = new PluginInfoPanel;
      mInfoPanel->setVestro(vestro());
      connect(mInfoPanel, &PluginInfoPanel::PluginTouched, this, [this](bool value) { setTouched(value); });
      connect(mInfoPanel, &PluginInfoPanel::UpdateApplyButtons, this, &PluginsEditorPanel::UpdateApplyButtons);
      mPanelView->addWidget(mInfoPanel);
    }
    mPanelView->setCurrentWidget(mInfoPanel);
    mInfoPanel->CopyToFields(value, false);
    mInfoPanel->setDeveloperMode(mDeveloperMode);
  } else {
    ClosePanel(std::exchange(mInfoPanel, nullptr));
  }
  if (index == kCode) {
    if (!mCodePanel) {
      mCodePanel = new PluginCodePanel;
      mCodePanel->setVestro(vestro());
      connect(mCodePanel, &PluginCodePanel::ValueChanged, this, [this](const QString&, const QString& text) {
        if (!mPlugin) return;
        mPlugin->code = text;
        CheckTouched();
      });
      mPanelView->addWidget(mCodePanel);
    }
    mPanelView->setCurrentWidget(mCodePanel);
    mCodePanel->CopyToFields(value, false);
  } else {
    ClosePanel(std::exchange(mCodePanel, nullptr));
  }
  if (index == kMetaEditor) {
    if (!mMetaEditorPanel) {
      mMetaEditorPanel = new PluginMetaEditorPanel;
      mMetaEditorPanel->setVestro(vestro());
      connect(mMetaEditorPanel, &PluginMetaEditorPanel::MetaTouched, this, [this](bool value) { setTouched(value); });
      mPanelView->addWidget(mMetaEditorPanel);
    }
    mPanelView->setCurrentWidget(mMetaEditorPanel);
    mMetaEditorPanel->CopyToFields(value, false);
  } else {
    ClosePanel(std::exchange(mMetaEditorPanel, nullptr));
  }
  // Only the Overview asks for its name's room beside the list.
  FitListToRows();
  UpdateApplyButtons();
}

// ---- Install and removal

void PluginsEditorPanel::UploadPlugin(const QFileInfo& item) {
  if (EditorWindow* window = editorWindow()) PluginActions::Install(*window, item);
}

void PluginsEditorPanel::DeletePlugin(const std::shared_ptr<PluginResource>& plugin) {
  EditorWindow* window = editorWindow();
  if (!plugin || !window) return;
  if (!OptionKey::Held()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.title = QStringLiteral("Confirm Remove");
    dialog.message =
        QStringLiteral("Are you sure you want to remove the plugin \"") + plugin->name + QStringLiteral("\"?");
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Remove");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  PluginActions::Remove(*window, plugin);
}

// ---- Apply and revert

bool PluginsEditorPanel::EditingState() const { return mMetaEditorPanel || (mInfoPanel && mInfoPanel->editMode()); }

void PluginsEditorPanel::ApplyChanges() {
  VSEditorPanel::ApplyChanges();
  EditorWindow* window = editorWindow();
  const std::shared_ptr<PluginResource> plugin = mPlugin;
  // Before the store: a project folder may answer before Store returns.
  setTouched(false);
  if (plugin && window && plugin->Touched()) {
    // A write that fails leaves the plugin touched; the page shows that when it still shows it.
    QPointer<PluginsEditorPanel> self(this);
    PluginActions::Store(*window, plugin, [self, plugin](bool ok) {
      if (!ok && self && self->mPlugin == plugin) self->CheckTouched();
    });
    if (!self) return;
    if (QListWidgetItem* row = RowOf(plugin.get())) RefreshRow(row);
  }
  if (mMetaEditorPanel) ShowTabPanel(kOverview);
  if (mInfoPanel) mInfoPanel->EditModeApply();
}

bool PluginsEditorPanel::StorePendingEdits() {
  if (touched()) ApplyChanges();
  return true;
}

void PluginsEditorPanel::TellCellRefused(const QString& typed) {
  // The instance list is the page's only list whose cells are edited.
  if (mSettingsPanel)
    mSettingsPanel->TellCellRefused(typed);
  else
    VSEditorPanel::TellCellRefused(typed);
}

void PluginsEditorPanel::RevertChanges() {
  // The list shows the plugin reverted again.
  if (EditorWindow* window = editorWindow(); window && mPlugin) window->plugins()->RevertResource(mPlugin);
}

void PluginsEditorPanel::ShowKept(const QString& record) {
  for (int row = 0; row < mRows.size(); ++row) {
    if (mRows.at(row)->Path().compare(record, Qt::CaseInsensitive) != 0) continue;
    // Chosen as the user chooses it: the plugin shown before is applied first.
    mList->setCurrentRow(row);
    mList->scrollToItem(mList->item(row));
    return;
  }
}

void PluginsEditorPanel::CheckTouched() {
  // A plugin still loading has nothing stored to differ from.
  setTouched(mPlugin && mPlugin->mOriginalResource() && mPlugin->Touched());
}

void PluginsEditorPanel::UpdateApplyButtons() {
  const bool editing = EditingState();
  mApply->setText(editing ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevert->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
  mApply->setDefault(touched());
  mApply->setEnabled(touched());
  mRevert->setEnabled(editing || touched());
}
