#include "panels/ConfigSectionPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "DebugExtensions.h"
#include "ModalAnswer.h"
#include "ResourcePictures.h"
#include "base/BackdropCanvas.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/PageOriginals.h"
#include "panels/PanelTitle.h"

ConfigSectionPanel::ConfigSectionPanel(const QString& title, const QString& help, const QString& icon,
                                       const QString& listName, int listWidth, QWidget* parent)
    : VSConfigEditorPanel(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 8, 12, 12);
  outer->setSpacing(10);
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  auto* iconCanvas = new BackdropCanvas(this);
  iconCanvas->setObjectName(QStringLiteral("IconCanvas"));
  iconCanvas->setBackdrop(ResourcePictures::Picture(icon));
  iconCanvas->setFixedSize(16, 16);
  titleRow->addWidget(iconCanvas);
  auto* titleColumn = new QVBoxLayout();
  titleColumn->setContentsMargins(0, 0, 0, 0);
  PanelTitle::Add(titleColumn, this, title, help);
  titleRow->addLayout(titleColumn, 1);
  outer->addLayout(titleRow);

  auto* body = new QHBoxLayout();
  body->setSpacing(12);
  mList = new SuperListBox(this);
  mList->setObjectName(listName);
  mList->setColumnCount(1);
  mList->setHeaderHidden(true);
  mList->SetDefaultRowHeight(20);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setTextElideMode(Qt::ElideRight);
  mListWidth = listWidth;
  mList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  FitListToRows();
  body->addWidget(mList);
  mScrollView = new EditorPanelScrollContainer(this);
  mScrollView->setObjectName(QStringLiteral("ScrollView"));
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);
  mScrollView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  mScrollView->setNothingChosenText(QStringLiteral("No page chosen.\nChoose a page in the list at the left."));
  body->addWidget(mScrollView, 1);
  outer->addLayout(body, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  mRevertButton->setMinimumWidth(80);
  connect(mRevertButton, &QPushButton::clicked, this, &ConfigSectionPanel::RevertButton_Pressed);
  buttons->addWidget(mRevertButton);
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setEnabled(false);
  mApplyButton->setDefault(true);
  mApplyButton->setMinimumWidth(80);
  connect(mApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
  buttons->addWidget(mApplyButton);
  outer->addLayout(buttons);

  setTabOrder(mList, mScrollView);
  setTabOrder(mScrollView, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
}

void ConfigSectionPanel::PanelDidBecomeActive() {
  SectionActivated(true);
  mScrollView->vestro = vestro();
  mScrollView->editorWindow = editorWindow();
  mScrollView->parentPanel = this;
  mScrollView->NotifyPanelDidBecomeActive();
}

void ConfigSectionPanel::PanelWillBecomeInactive() {
  // Leaving the section stores its edits without asking (a refused value is said, and the
  // section may be freed meanwhile).
  if (touched() && !ModalAnswer::About(this, [this] { ApplyChanges(); })) return;
  mScrollView->NotifyPanelWillBecomeInactive();
  SectionActivated(false);
}

void ConfigSectionPanel::TouchedChanged(bool touched) {
  mApplyButton->setEnabled(touched);
  mRevertButton->setEnabled(touched);
}

void ConfigSectionPanel::resizeEvent(QResizeEvent* event) {
  VSConfigEditorPanel::resizeEvent(event);
  AdjustLayout();
}

void ConfigSectionPanel::ShowPage(VSEditorPanel* page, const QVariant& data, bool scrolls) {
  mPanelScrolls = scrolls;
  // Pages that keep their own height get at least what their layout needs.
  if (page) page->resize(page->width(), std::max(page->height(), page->minimumSizeHint().height()));
  mScrollView->ShowPanel(page, data, 0, 0);
  mPanel = page;
  AdjustLayout();
}

void ConfigSectionPanel::AdjustLayout() {
  // A scrolling page is the view's to fit: its width is the view's canvas beside the bar, and the
  // view asks the section's layout for the width the page needs at least.
  if (!mPanel || mPanelScrolls) return;
  const int height = std::max(200, mScrollView->height() - 16);
  mPanel->resize(mPanel->width(), height);
  mScrollView->setContentHeight(height);
}

void ConfigSectionPanel::ApplyChanges() { ApplyPage(); }

bool ConfigSectionPanel::ApplyPage() {
  if (!PageCanApply()) return false;
  // The page's DoApply may ask a question, during which the section may be freed.
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(mPanel.data());
      delegate && !ModalAnswer::About(this, [delegate] { delegate->DoApply(); }))
    return false;
  VSConfigEditorPanel::ApplyChanges();
  return true;
}

bool ConfigSectionPanel::StorePendingEdits() { return !touched() || ApplyPage(); }

void ConfigSectionPanel::RevertButton_Pressed() {
  if (!config) return;
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(mPanel.data())) delegate->DoRevert();
  RevertConfig();
}

void ConfigSectionPanel::CopyToFields(const QVariant& data, bool flag) {
  mScrollView->NotifyCopyToFields(data, flag);
  BuildSourceList();
  FitListToRows();
}

bool ConfigSectionPanel::PageTookCopiedFields() {
  auto* page = dynamic_cast<PageOriginals*>(mPanel.data());
  return !page || page->TakeCopiedAsOriginals();
}

void ConfigSectionPanel::FitListToRows() {
  // As wide as the pages' names need, between the least a list of pages takes and the section's
  // most: the page chosen has the rest of the row, and no column beside it holds room unused.
  QFont bold = mList->font();
  bold.setBold(true);
  const QFontMetrics plain(mList->font()), strong(bold);
  int widest = 0;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    const QString text = mList->CellText(row, 0);
    int width = (mList->IsSectionRow(row) ? strong.horizontalAdvance(text.mid(1)) : plain.horizontalAdvance(text)) +
                2 * int(SuperListBox::kTextInset);
    width += mList->RowMarksWidth(row);
    widest = std::max(widest, width);
  }
  // The scroll bar counts whether it shows or not, so the width holds as the rows come and go.
  const int outer = widest + 2 * mList->frameWidth() + mList->verticalScrollBar()->sizeHint().width();
  mList->setFixedWidth(std::clamp(outer, kLeastListWidth, std::max(kLeastListWidth, mListWidth)));
}

void ConfigSectionPanel::changeEvent(QEvent* event) {
  VSConfigEditorPanel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitListToRows();
}

void ConfigSectionPanel::CopyFromFields(const QVariant&) {
  DebugExtensions::Assert(config != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  mScrollView->NotifyCopyFromFields(QVariant());
}
