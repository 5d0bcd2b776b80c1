#include "popovers/ColorPropertyWindow.h"
#include "popovers/Popover.h"

#include <QColor>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <utility>

#include "ColorExtensions.h"
#include "ModalAnswer.h"
#include "PlatformFonts.h"
#include "ResourcePictures.h"
#include "base/SuperListBox.h"
#include "base/VestroUIHelpers.h"
#include "popovers/ColorPropertyPalette.h"
#include "popovers/IndicatorColorWord.h"
#include "popovers/KeyCodes.h"

namespace {
// Keys that pick a colour of the palette, steady (top byte 0).
quint32 KeyColor(QChar key, bool& found) {
  static const QHash<QChar, quint32> kColours = {
      {u' ', 0x000000}, {u'0', 0x000000}, {u'1', 0x171717}, {u'2', 0x2E2E2E}, {u'3', 0x454545}, {u'4', 0x5C5C5C},
      {u'5', 0x737373}, {u'6', 0x8B8B8B}, {u'7', 0xA2A2A2}, {u'8', 0xB9B9B9}, {u'9', 0xD0D0D0}, {u'B', 0x0000FF},
      {u'C', 0x00FFFF}, {u'E', 0xFF007F}, {u'G', 0x00FF00}, {u'H', 0x7FFF00}, {u'M', 0xFF00FF}, {u'O', 0xFF7F00},
      {u'P', 0x7F00FF}, {u'R', 0xFF0000}, {u'S', 0x007FFF}, {u'T', 0x00FF7F}, {u'W', 0xFFFFFF}, {u'Y', 0xFFFF00}};
  const auto colour = kColours.constFind(key.toUpper());
  found = colour != kColours.constEnd();
  return found ? *colour : 0;
}

QString Dark(const QString& name) {
  return ColorExtensions::IsDarkAppearance() ? name + QStringLiteral("_Dark") : name;
}

QIcon FlashPicture(int code) {
  const QString name = FlashPatterns::PictureName(code, ColorExtensions::IsDarkAppearance());
  if (name.isEmpty()) return {};
  return QIcon(QPixmap::fromImage(ResourcePictures::Picture(name)));
}

constexpr int kSwatch = 14;
}  // namespace

ColorPropertyWindow::ColorPropertyWindow(QWidget* anchor, const QStringList& names,
                                         std::shared_ptr<QList<quint32>> colours, const QList<qint64>& indices,
                                         bool allowsDefault, bool disableFlash)
    : QDialog(anchor ? anchor->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint),
      mNames(names),
      mColors(std::move(colours)),
      mIndices(indices),
      mDisableFlash(disableFlash) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A popover like the others: frameless, its window still usable, closed by Escape (the dialog's
  // own reject) and by a click elsewhere (it loses activation).
  setWindowTitle(QStringLiteral("Indicator Colors"));

  mSource = new SuperListBox(this);
  mSource->setFixedWidth(119);
  mSource->setMinimumHeight(164);
  mSource->setColumnCount(1);
  mSource->SetDefaultRowHeight(18);
  mSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mSource->setSelectionMode(QAbstractItemView::SingleSelection);
  mSource->PaintCellBackground = [this](QPainter& g, qint64 row, qint64) {
    if (mSource->RowSelected(row)) return false;
    g.fillRect(QRect(0, 0, mSource->columnWidth(0), mSource->RowHeight()), ColorExtensions::UIColor(2));
    return true;
  };
  mSource->PaintCellText = [this](QPainter& g, qint64 row, qint64, qint64 x, qint64 y, bool) {
    return PaintRowText(g, row, x, y);
  };
  mSource->installEventFilter(this);
  connect(mSource, &SuperListBox::SelectionChanged, this, &ColorPropertyWindow::SourceSelectionChanged);

  mPalette = new ColorPropertyPalette(this);
  mPalette->setFixedSize(135, 110);
  mPalette->allowsDefault = allowsDefault;
  connect(mPalette, &ColorPropertyPalette::ChangeColor, this, &ColorPropertyWindow::PaletteChangeColor);
  // The colour chooser takes the activation while it is up; that is no click elsewhere either.
  connect(mPalette, &ColorPropertyPalette::ShowingColorPicker, this, [this](bool showing) { mChoosingColor = showing; });

  mFlashLabel = new QLabel(QStringLiteral("Flash Pattern:"), this);
  mFlashLabel->setFont(PlatformFonts::SmallSystem());

  mDoneButton = new QPushButton(QStringLiteral("Done"), this);
  mDoneButton->setMinimumWidth(80);
  mDoneButton->setAutoDefault(false);
  connect(mDoneButton, &QPushButton::clicked, this, [this] { done(Accepted); });

  mFlashButton = new QPushButton(this);
  mFlashButton->setFixedWidth(133);
  mFlashButton->setAutoDefault(false);
  mFlashButton->setIconSize(QSize(120, 14));
  connect(mFlashButton, &QPushButton::pressed, this, [this] {
    const std::unique_ptr<QMenu> menu = FlashPatternMenu();
    // The menu takes the activation for a moment; that is no click elsewhere.
    const bool before = std::exchange(mChoosingPattern, true);
    const std::optional<QAction*> chosen = ModalAnswer::About(this, [&] { return menu->exec(QCursor::pos()); });
    if (!chosen) return;
    mChoosingPattern = before;
    mFlashButton->setDown(false);
    if (*chosen) ChooseFlashPattern((*chosen)->data().toInt());
  });

  // The states' list at the left; the palette, the flash pattern and Done in a column beside it.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 4, 4, 6);
  layout->setHorizontalSpacing(12);
  layout->setVerticalSpacing(2);
  layout->addWidget(mSource, 0, 0, 5, 1);
  layout->addWidget(mPalette, 0, 1);
  layout->addWidget(mFlashLabel, 1, 1);
  layout->addWidget(mFlashButton, 2, 1);
  layout->setRowStretch(3, 1);
  layout->addWidget(mDoneButton, 4, 1, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  int left = 0, top = 0;
  if (anchor) {
    VestroUIHelpers::ConvertToGlobalCoordinates(anchor, left, top);
    top += anchor->height();
  }
  move(left, top);
  mBlink.resize(mColors->size(), false);
  for (const QString& name : mNames) mSource->AddRow({name});
  // One state needs no list: it stays, out of sight, with its single row.
  if (mColors->size() == 1) mSource->hide();
}

void ColorPropertyWindow::SelectProperty(int row) { mSource->setSelectedRow(row); }

void ColorPropertyWindow::SourceSelectionChanged() {
  const qint64 row = mSource->selectedRow();
  if (row < 0 || row >= mIndices.size()) return;
  mSelectedIndex = int(mIndices[row]);
  mDisableFlash = mNames.value(row) == QLatin1String("Off");
  if (mSelectedIndex >= 0 && mSelectedIndex < mColors->size()) DisplayColor(mColors->at(mSelectedIndex));
}

void ColorPropertyWindow::DisplayColor(quint32 word) {
  mPalette->setValue(word);
  if (mDisableFlash || !IndicatorColorWord::HasColor(word)) {
    mFlashButton->setEnabled(false);
    mFlashButton->setIcon(QIcon());
    return;
  }
  mFlashButton->setEnabled(true);
  mFlashButton->setIcon(FlashPicture(IndicatorColorWord::FlashCode(word)));
}

void ColorPropertyWindow::RedrawRowOf(int position) {
  const qsizetype row = mIndices.indexOf(position);
  if (row >= 0) mSource->InvalidateCell(row, 0);
}

void ColorPropertyWindow::StoreSelected(quint32 word) {
  if (mSelectedIndex < 0 || mSelectedIndex >= mColors->size()) return;
  (*mColors)[mSelectedIndex] = word;
  RedrawRowOf(mSelectedIndex);
  DisplayColor(word);
  emit ChangeColors(mColors);
}

void ColorPropertyWindow::PaletteChangeColor(quint32 word) { StoreSelected(word); }

std::unique_ptr<QMenu> ColorPropertyWindow::FlashPatternMenu() const {
  auto menu = std::make_unique<QMenu>(QStringLiteral("Flash Patterns"));
  const int current = mSelectedIndex >= 0 && mSelectedIndex < mColors->size()
                          ? IndicatorColorWord::FlashCode(mColors->at(mSelectedIndex))
                          : -1;
  for (int code = 0; code < FlashPatterns::kCount; ++code) {
    QAction* item = menu->addAction(FlashPicture(code), FlashPatterns::Name(code));
    item->setData(code);
    item->setCheckable(true);
    item->setChecked(code == current);
  }
  return menu;
}

void ColorPropertyWindow::ChooseFlashPattern(int code) {
  if (mSelectedIndex < 0 || mSelectedIndex >= mColors->size()) return;
  StoreSelected(IndicatorColorWord::WithFlashCode(mColors->at(mSelectedIndex), quint8(code)));
}

void ColorPropertyWindow::IndicatorUpdate(int position, bool dark) {
  if (position < 0) return;
  if (position >= mBlink.size()) mBlink.resize(position + 1, false);
  mBlink[position] = dark;
  RedrawRowOf(position);
}

bool ColorPropertyWindow::PaintRowText(QPainter& g, qint64 row, qint64 x, qint64 y) {
  const qint64 position = mIndices.value(row, -1);
  if (position < 0 || position >= mColors->size()) return false;
  const quint32 word = mColors->at(position);
  const int w = mSource->columnWidth(0);
  if (IndicatorColorWord::HasColor(word)) {
    const QColor swatch = mBlink.value(position) ? offColor : IndicatorColorWord::DrawColor(word);
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(IndicatorColorWord::OutlineColor(swatch));
    g.setBrush(swatch);
    g.drawEllipse(QRectF(w - 20 + 0.5, 2.5, kSwatch - 1, kSwatch - 1));
    g.restore();
    return false;
  }
  g.drawImage(w - 20, 2, ResourcePictures::Picture(Dark(QStringLiteral("Default"))));
  // The name of a state without colour is subdued, yet reads on its row; on the selection it takes
  // the selection's text colour.
  const QColor text = ColorExtensions::UIColor(22);
  const QColor subdued = text.red() <= 127 ? QColor(0x444444) : QColor(0xDD, 0xDD, 0xDD);
  QColor selectedText;
  QColor selection;
  mSource->GetRowColors(true, selectedText, selection);
  g.setPen(mSource->RowSelected(row) ? selectedText : ColorExtensions::Legible(subdued, ColorExtensions::UIColor(2)));
  g.drawText(QPointF(double(x), double(y)), mNames.value(row));
  return true;
}

bool ColorPropertyWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) mWasActive = true;
  // A click elsewhere closes the popover; its own flash-pattern menu does not.
  // (Tests that fire the popovers' close trigger themselves leave the window system out.)
  if (event->type() == QEvent::WindowDeactivate && mWasActive && !mChoosingPattern && !mChoosingColor && !mClosing &&
      !PopoverCloseTrigger::Current())
    done(Accepted);
  return QDialog::event(event);
}

bool ColorPropertyWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mSource && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    HandleKeyDown(KeyCodes::CharacterCode(*key), key->text(), key->modifiers() & Qt::ShiftModifier);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ColorPropertyWindow::HandleKeyDown(int code, const QString& text, bool shift) {
  switch (code) {
    case KeyCodes::kEscape:
    case KeyCodes::kEnter:
      done(Accepted);
      return;
    case KeyCodes::kLeft:
    case KeyCodes::kRight:
    case KeyCodes::kUp:
    case KeyCodes::kDown:
    case KeyCodes::kDelete:
    case KeyCodes::kBackspace:
      mPalette->MoveSelection(code);
      break;
    case KeyCodes::kTab:
    case KeyCodes::kReturn: {
      const qint64 rows = mSource->RowCount();
      if (rows == 0) break;
      const qint64 row = mSource->selectedRow();
      mSource->setSelectedRow(shift ? (row <= 0 ? rows - 1 : row - 1) : (row + 1) % rows);
      break;
    }
    default:
      break;
  }
  if (text.size() != 1) return;
  bool found = false;
  const quint32 colour = KeyColor(text.front(), found);
  if (found) mPalette->SelectCellByColor(colour);
}

void ColorPropertyWindow::done(int result) {
  if (!mClosing) {
    mClosing = true;
    emit WillBeClosing();
  }
  QDialog::done(result);
}

void ColorPropertyWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  Popover::DrawFrame(painter, *this);
}
