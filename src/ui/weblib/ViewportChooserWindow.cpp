#include "ViewportChooserWindow.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextOption>
#include <algorithm>
#include <optional>

#include "PreferencesModule.h"
#include "ViewportTable.h"
#include "base/SuperListBox.h"
#include "base/SuperRadioButton.h"

namespace {
constexpr int kRowHeight = 66;
// A cell's text stops this short of its column's width.
constexpr int kCellTextRoom = 16;

qint64 Setting(const char* key) {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return prefs ? prefs->IntegerValue(QLatin1String(key), 0) : 0;
}
}  // namespace

ViewportChooserWindow::ViewportChooserWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Viewport Chooser"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  mHeading =
      new QLabel(QStringLiteral("Use this tool to choose viewport dimensions for common devices.  Viewports "
                                "automatically scale up and down to the native resolution of the target device."),
                 this);
  mHeading->setWordWrap(true);
  List = new SuperListBox(this);
  List->setColumnCount(4);
  // Rows of 48 points clip the longest resolution list (four lines); they get room for it.
  List->SetDefaultRowHeight(kRowHeight);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mOrientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
  OrientationLandscapeOption = new SuperRadioButton(mOrientationGroup);
  OrientationLandscapeOption->setText(QStringLiteral("Landscape"));
  OrientationPortraitOption = new SuperRadioButton(mOrientationGroup);
  OrientationPortraitOption->setText(QStringLiteral("Portrait"));
  mAspectGroup = new QGroupBox(QStringLiteral("Aspect"), this);
  AspectRatioOption = new SuperRadioButton(mAspectGroup);
  AspectRatioOption->setText(QStringLiteral("As Ratio"));
  AspectFractionOption = new SuperRadioButton(mAspectGroup);
  AspectFractionOption->setText(QStringLiteral("As Fraction"));
  mFilterLabel = new QLabel(QStringLiteral("Search:"), this);
  FilterField = new QLineEdit(this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  ChooseButton = new QPushButton(QStringLiteral("Choose"), this);
  ChooseButton->setDefault(true);
  setTabOrder(List, OrientationLandscapeOption);
  setTabOrder(OrientationLandscapeOption, OrientationPortraitOption);
  setTabOrder(OrientationPortraitOption, AspectRatioOption);
  setTabOrder(AspectRatioOption, AspectFractionOption);
  setTabOrder(AspectFractionOption, FilterField);
  setTabOrder(FilterField, CancelButton);
  setTabOrder(CancelButton, ChooseButton);

  // The aspect and viewport columns in bold; long lists wrap inside their rows.
  List->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64, bool) {
    QString text = List->CellText(row, column);
    if (column == 0 && mRatioOption) text = ViewportTable::RatioText(text);
    QFont font = List->font();
    font.setBold(column == 0 || column == 2);
    g.setFont(font);
    const int width = List->columnWidth(int(column)) - kCellTextRoom;
    const int top = 14 - QFontMetrics(font).ascent();
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    g.drawText(QRectF(double(x), double(top), double(qMax(1, width)), double(kRowHeight - top)), text, wrap);
    return true;
  };
  // The list shares its width by the texts as drawn: bold, within the cell's room.
  List->CellDrawnText = [this](qint64 row, qint64 column) -> std::optional<SuperListBox::DrawnText> {
    QString text = List->CellText(row, column);
    // An empty cell draws nothing.
    if (text.isEmpty()) return std::nullopt;
    if (column == 0 && mRatioOption) text = ViewportTable::RatioText(text);
    QFont font = List->font();
    font.setBold(column == 0 || column == 2);
    return SuperListBox::DrawnText{double(kCellTextRoom - 2 * SuperListBox::kTextInset), {{text, font}}};
  };
  connect(List, &SuperListBox::UserChanged, this, &ViewportChooserWindow::EnableChooseButton);
  connect(List, &SuperListBox::DoublePressed, this, &ViewportChooserWindow::DoChoose);
  connect(OrientationLandscapeOption, &SuperRadioButton::UserSelected, this, [this] {
    if (mLandscapeOrientation) return;
    SwapOrientation();
    mLandscapeOrientation = true;
  });
  connect(OrientationPortraitOption, &SuperRadioButton::UserSelected, this, [this] {
    if (!mLandscapeOrientation) return;
    SwapOrientation();
    mLandscapeOrientation = false;
  });
  connect(AspectRatioOption, &SuperRadioButton::UserSelected, this, [this] {
    if (mRatioOption) return;
    mRatioOption = true;
    List->viewport()->update();
  });
  connect(AspectFractionOption, &SuperRadioButton::UserSelected, this, [this] {
    if (!mRatioOption) return;
    mRatioOption = false;
    List->viewport()->update();
  });
  connect(FilterField, &QLineEdit::textChanged, this, &ViewportChooserWindow::FilterRows);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ChooseButton, &QPushButton::clicked, this, &ViewportChooserWindow::DoChoose);

  // Opening: the rows, then the remembered options; the flags are set before the options are
  // switched on, so switching them on finds nothing to change.
  mRowData = ViewportTable::Rows();
  for (const QString& row : std::as_const(mRowData)) List->AddRow(row.split(QLatin1Char('\t')));
  if (Setting("ViewportChooserPortrait") != 0) {
    mLandscapeOrientation = false;
    OrientationPortraitOption->setChecked(true);
    SwapOrientation();
  } else {
    OrientationLandscapeOption->setChecked(true);
  }
  if (Setting("ViewportChooserFraction") != 0) {
    mRatioOption = false;
    AspectFractionOption->setChecked(true);
  } else {
    AspectRatioOption->setChecked(true);
  }
  EnableChooseButton();
  // The designed layout of 620 x 520: the list grows with the dialog, the groups keep to the lower
  // left corner, the search and the buttons to the lower right.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 11, 20, 12);
  column->setSpacing(12);
  column->addWidget(mHeading);
  column->addWidget(List, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(12);
  for (QGroupBox* group : {mOrientationGroup, mAspectGroup}) {
    group->setMinimumWidth(150);
    bottom->addWidget(group);
  }
  auto* orientation = new QVBoxLayout(mOrientationGroup);
  orientation->addWidget(OrientationLandscapeOption);
  orientation->addWidget(OrientationPortraitOption);
  auto* aspect = new QVBoxLayout(mAspectGroup);
  aspect->addWidget(AspectRatioOption);
  aspect->addWidget(AspectFractionOption);
  bottom->addStretch(1);
  auto* right = new QGridLayout;
  right->addWidget(mFilterLabel, 0, 0);
  FilterField->setMinimumWidth(172);
  right->addWidget(FilterField, 0, 1);
  right->setRowStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {CancelButton, ChooseButton}) {
    button->setMinimumWidth(80);
    buttons->addWidget(button);
  }
  right->addLayout(buttons, 2, 0, 1, 2);
  bottom->addLayout(right);
  column->addLayout(bottom);
  resize(620, 520);
  FitColumns();
}

void ViewportChooserWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitColumns();
}

void ViewportChooserWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitColumns();
}

void ViewportChooserWindow::FitColumns() {
  QFont bold = List->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int viewport = int(List->viewport()->width() * 0.15);
  // Every row counts, shown or filtered out, so that the columns stay put while the user searches.
  for (const QString& row : std::as_const(mRowData))
    viewport = std::max(viewport, metrics.horizontalAdvance(row.section(QLatin1Char('\t'), 2, 2)) + kCellTextRoom + 1);
  List->SetColumnWidths(QStringLiteral("12%,33%,%1,*").arg(viewport));
}

void ViewportChooserWindow::SwapOrientation() {
  for (qint64 row = 0; row < List->RowCount(); ++row) {
    List->SetCellText(row, 2, ViewportTable::SwapOrientation(List->CellText(row, 2)));
    List->SetCellText(row, 3, ViewportTable::SwapOrientation(List->CellText(row, 3)));
  }
}

void ViewportChooserWindow::FilterRows(const QString& search) {
  List->DeleteAllRows();
  for (const QString& row : std::as_const(mRowData))
    if (ViewportTable::Matches(row, search)) List->AddRow(row.split(QLatin1Char('\t')));
  if (!mLandscapeOrientation) SwapOrientation();
  EnableChooseButton();
}

void ViewportChooserWindow::EnableChooseButton() { ChooseButton->setEnabled(List->selectedRow() >= 0); }

void ViewportChooserWindow::RememberPreferences() {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs) return;
  prefs->SetIntegerValue(QStringLiteral("ViewportChooserFraction"), AspectFractionOption->isChecked() ? 1 : 0);
  prefs->SetIntegerValue(QStringLiteral("ViewportChooserPortrait"), OrientationPortraitOption->isChecked() ? 1 : 0);
}

void ViewportChooserWindow::DoChoose() {
  const qint64 row = List->selectedRow();
  if (row < 0) return;
  RememberPreferences();
  if (const auto size = ViewportTable::ParseViewport(List->CellText(row, 2)))
    emit SetViewport(size->first, size->second);
  accept();
}
