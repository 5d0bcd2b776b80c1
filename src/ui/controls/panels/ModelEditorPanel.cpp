#include "panels/ModelEditorPanel.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "ResourcePictures.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"

namespace {
// `text` wrapped at word boundaries to `width` in `font`, at most `lines` lines; when it needs
// more, the last line shown ends in "…".
QStringList ModelDescriptionLines(const QFont& font, const QString& text, qreal width, int lines) {
  QStringList shown;
  if (lines <= 0 || width <= 0) return shown;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QList<QPair<int, int>> spans;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    spans.append({line.textStart(), line.textLength()});
  }
  layout.endLayout();
  const QFontMetricsF metrics(font);
  for (qsizetype i = 0; i < spans.size() && i < lines; ++i) {
    const bool last = i == lines - 1 && spans.size() > lines;
    // The last line shown takes the rest of the text, so the ellipsis stands where it is cut.
    const QString part = last ? text.mid(spans.at(i).first) : text.mid(spans.at(i).first, spans.at(i).second);
    // The rest is wider than a line, so eliding it always ends in the ellipsis.
    shown << (last ? metrics.elidedText(part.simplified(), Qt::ElideRight, width) : part.trimmed());
  }
  return shown;
}

const QString kPreferredModel = QStringLiteral("preferredModel");
// Around a row's picture, in all.
constexpr int kPictureMargin = 8;
// The tick box's column, and the insets of the words in theirs.
constexpr int kTickColumn = 40;
constexpr qreal kWordsLeft = 10;
constexpr qreal kWordsRight = 6;
const QString kLiveMark = QStringLiteral("  (LIVE)");

// 11 points of the 72-per-inch layout the page is drawn in: 11 pixels, whatever the screen's own
// resolution, so that title and description fit the 100-pixel rows.
QFont ModelWordsFont(QFont font) {
  font.setPixelSize(11);
  return font;
}

QFont ModelTitleFont(const QFont& base) {
  QFont bold = ModelWordsFont(base);
  bold.setBold(true);
  return bold;
}

QString ModelTitle(qint64 id) {
  return DeviceExtensions::GetModelFromID(id) + ' ' + DeviceExtensions::GetNameFromID(id);
}
// The live comparison keeps the family and the model within it, so every hardware revision of
// a model matches its row.
constexpr qint64 kModelMask = 0xF0F0;

// Runs for the life of a scope with a counter raised, however the scope ends.
class Raised {
 public:
  explicit Raised(qint64& counter) : mCounter(counter) { ++mCounter; }
  ~Raised() { --mCounter; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  qint64& mCounter;
};
}  // namespace

const QList<qint64>& ModelEditorPanel::ModelIDs() {
  static const QList<qint64> ids = {160, 176, 224, 208, 8256, 8272, 8304, 8352, 8368, 8208, 0};
  return ids;
}

ModelEditorPanel::ModelEditorPanel(QWidget* parent) : VSConfigEditorPanel(parent) {
  path = QStringLiteral("/show.cfg");
  resize(620, 500);

  TitleLabel = new QLabel(QStringLiteral("Preferred Hardware Model"), this);
  QFont bold = TitleLabel->font();
  bold.setBold(true);
  TitleLabel->setFont(bold);

  DescriptionLabel = new QLabel(
      QStringLiteral("Set the preferred hardware model of Vestro that will be used with this show file.  Setting the "
                     "model allows Vestro Studio to properly indicate a model's hardware capabilities."),
      this);
  DescriptionLabel->setWordWrap(true);
  DescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  StatusBubble = new StatusBubbleControl(this);
  // Fitted to bullet and caption, centred.
  StatusBubble->align = StatusBubbleControl::kCentre;

  ModelList = new SuperListBox(this);
  ModelList->setColumnCount(3);
  FitColumns();
  ModelList->setHeaderHidden(true);
  ModelList->SetDefaultRowHeight(100);
  ModelList->setSelectionMode(QAbstractItemView::SingleSelection);
  ModelList->setFrameShape(QFrame::StyledPanel);
  ModelList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The choice is made by mouse only (ModelList_KeyDown): the list takes no keyboard focus, which
  // would light a focus frame beside the current row's box, and on the first row when the focus
  // comes back to it after Apply.
  ModelList->setFocusPolicy(Qt::NoFocus);

  ModelList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64, qint64, bool) {
    return ModelList_PaintCellText(g, row, column);
  };
  ModelList->KeyDown = [this](const QString& key) { return ModelList_KeyDown(key); };
  connect(ModelList, &SuperListBox::UserChanged, this, [this] { ModelList_UserChanged(); });
  connect(ModelList, &SuperListBox::Opening, this, [this] { ModelList_Opening(); });
  // The list reports a toggled check box as a change of the row's check state.
  connect(ModelList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (mDisableCheckEvents > 0 || column != 0) return;
    ModelList_CellAction(ModelList->indexOfTopLevelItem(item), column);
  });

  // The title, the explanation (as tall as its wrapped lines), the status and the list, which
  // takes the rest of the page.
  StatusBubble->setMinimumHeight(24);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 12);
  column->setSpacing(0);
  column->addWidget(TitleLabel);
  column->addSpacing(12);
  column->addWidget(DescriptionLabel);
  column->addSpacing(10);
  column->addWidget(StatusBubble);
  column->addSpacing(14);
  column->addWidget(ModelList, 1);
}

void ModelEditorPanel::resizeEvent(QResizeEvent* event) {
  VSConfigEditorPanel::resizeEvent(event);
  FitColumns();
}

void ModelEditorPanel::changeEvent(QEvent* event) {
  VSConfigEditorPanel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitColumns();
}

void ModelEditorPanel::FitColumns() {
  const QFontMetricsF title(ModelTitleFont(ModelList->font()));
  qreal words = 0;
  int widestPicture = 0;
  for (qint64 id : ModelIDs()) {
    words = std::max(words, title.horizontalAdvance(ModelTitle(id) + kLiveMark) + kWordsLeft + kWordsRight);
    widestPicture =
        std::max(widestPicture, ResourcePictures::Picture(DeviceExtensions::GetThumbnailFromID(id)).width());
  }
  const int room = ModelList->viewport()->width() - kTickColumn - int(std::ceil(words));
  const int pictures = std::clamp(room, 0, widestPicture + kPictureMargin);
  ModelList->SetColumnWidths(QStringLiteral("%1,%2,*").arg(kTickColumn).arg(pictures));
}

VSConfigEditorPanel* ModelEditorPanel::ParentConfigPanel() const {
  return dynamic_cast<VSConfigEditorPanel*>(parentPanel);
}

// ---- list -------------------------------------------------------------------------------------

void ModelEditorPanel::ModelList_Opening() { AddModelsToList(); }

void ModelEditorPanel::AddModelsToList() {
  // Filled once: the list opens when first shown, which may come after the configuration was
  // read into a page that is not on screen yet.
  if (ModelList->RowCount() > 0) return;
  const QStringList cells(ModelList->columnCount(), QString());
  Raised quiet(mDisableCheckEvents);
  for (qint64 id : ModelIDs()) {
    ModelList->AddRow(cells);
    const qint64 row = ModelList->RowCount() - 1;
    ModelList->SetRowTag(row, id);
    // Column 0 is a check-box column: every row starts unticked.
    QTreeWidgetItem* item = ModelList->topLevelItem(int(row));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
}

bool ModelEditorPanel::RowChecked(qint64 row) const {
  const QTreeWidgetItem* item = row >= 0 && row < ModelList->RowCount() ? ModelList->topLevelItem(int(row)) : nullptr;
  return item && item->checkState(0) == Qt::Checked;
}

void ModelEditorPanel::SetRowChecked(qint64 row, bool checked) {
  Raised quiet(mDisableCheckEvents);
  ModelList->topLevelItem(int(row))->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ModelEditorPanel::TickOnly(qint64 row) {
  for (qint64 i = 0; i < ModelList->RowCount(); ++i) {
    SetRowChecked(i, i == row);
    ModelList->SetRowSelected(i, false);
  }
}

bool ModelEditorPanel::ModelList_PaintCellText(QPainter& g, qint64 row, qint64 column) {
  if (column == 1) {
    RowPicture(*ModelList, g, row);
    return true;
  }
  if (column == 2) {
    RowDescription(*ModelList, g, row);
    return true;
  }
  return false;
}

void ModelEditorPanel::RowPicture(SuperListBox& list, QPainter& g, qint64 row) {
  const qint64 id = list.RowTag(row).toLongLong();
  const QImage picture = ResourcePictures::Picture(DeviceExtensions::GetThumbnailFromID(id));
  if (picture.isNull()) return;
  // The list clips the painter to the cell, with the cell's top-left corner at the origin.
  const QRectF cell = g.clipBoundingRect();
  // Natural size where it fits, else scaled down whole to the cell with a small margin.
  const QSizeF room(std::max(1.0, cell.width() - kPictureMargin), std::max(1.0, cell.height() - kPictureMargin));
  QSizeF size = picture.size();
  if (size.width() > room.width() || size.height() > room.height()) size.scale(room, Qt::KeepAspectRatio);
  const QRectF target((cell.width() - size.width()) / 2.0, (cell.height() - size.height()) / 2.0, size.width(),
                      size.height());
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  g.drawImage(target, picture);
}

void ModelEditorPanel::RowDescription(SuperListBox& list, QPainter& g, qint64 row) {
  const QFont font = ModelWordsFont(g.font());
  g.setFont(font);
  const qint64 id = list.RowTag(row).toLongLong();
  const QString title = ModelTitle(id);
  const QString description = DeviceExtensions::GetDescriptionFromID(id);
  Vestro* device = vestro();
  const bool live = device && device->isRealDevice() && id == (device->model & kModelMask);
  const QRectF cell = g.clipBoundingRect();
  // The row's own text colour, selected or not; "(LIVE)" keeps its green, shaded to be readable.
  QColor text, background;
  list.GetRowColors(list.RowSelected(row), text, background);
  g.setPen(text);
  // The title on one line and the description below it, wrapped; what does not fit the cell ends
  // in "…".
  const qreal left = kWordsLeft;
  const qreal width = std::max(0.0, cell.width() - left - kWordsRight);
  const QFont bold = ModelTitleFont(g.font());
  const QFontMetricsF boldMetrics(bold);
  const QFontMetricsF metrics(font);
  qreal y = std::max(4.0, (cell.height() - 6 * metrics.lineSpacing()) / 2);
  g.setFont(bold);
  const qreal markWidth = live ? boldMetrics.horizontalAdvance(kLiveMark) : 0;
  const QString shownTitle = boldMetrics.elidedText(title, Qt::ElideRight, std::max(0.0, width - markWidth));
  g.drawText(QPointF(left, y + boldMetrics.ascent()), shownTitle);
  if (live) {
    g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(38), background));
    g.drawText(QPointF(left + boldMetrics.horizontalAdvance(shownTitle), y + boldMetrics.ascent()), kLiveMark);
    g.setPen(text);
  }
  y += boldMetrics.lineSpacing();
  g.setFont(font);
  const int lines = std::max(0, int((cell.height() - 4 - y) / metrics.lineSpacing()));
  const QStringList wrapped = ModelDescriptionLines(font, description, width, lines);
  for (const QString& line : wrapped) {
    g.drawText(QPointF(left, y + metrics.ascent()), line);
    y += metrics.lineSpacing();
  }
}

void ModelEditorPanel::ModelList_UserChanged() {
  const qint64 r = ModelList->selectedRow();
  if (r < 0) return;
  TickOnly(r);
  DoSelectRow(r);
}

void ModelEditorPanel::ModelList_CellAction(qint64 row, qint64) {
  if (row < 0) return;
  // The boxes act as radio buttons: clicking the ticked one leaves it ticked.
  TickOnly(row);
  DoSelectRow(row);
}

bool ModelEditorPanel::ModelList_KeyDown(const QString&) {
  // The choice changes only by mouse: no keyboard navigation, no type-ahead.
  return true;
}

// ---- choice -----------------------------------------------------------------------------------

qint64 ModelEditorPanel::GetSelectedModel() const {
  for (qint64 row = 0; row < ModelList->RowCount(); ++row)
    if (RowChecked(row)) return ModelList->RowTag(row).toLongLong();
  return 0;
}

void ModelEditorPanel::DoSelectRow(qint64 row) {
  if (row < 0 || row >= ModelList->RowCount()) return;
  if (VSConfigEditorPanel* parent = ParentConfigPanel())
    parent->setTouched(ModelList->RowTag(row).toLongLong() != mOriginalModel);
}

void ModelEditorPanel::DoSelectModel(qint64 model) {
  bool matched = false;
  for (qint64 row = 0; row < ModelList->RowCount(); ++row) {
    const bool match = ModelList->RowTag(row).toLongLong() == model;
    SetRowChecked(row, match);
    matched = matched || match;
  }
  if (!matched && ModelList->RowCount() > 0) SetRowChecked(ModelList->RowCount() - 1, true);
  if (VSConfigEditorPanel* parent = ParentConfigPanel()) parent->setTouched(model != mOriginalModel);
  UpdateStatusBubble();
}

// ---- configuration ----------------------------------------------------------------------------

void ModelEditorPanel::CopyToFields(const QVariant&, bool) {
  // The value is read from the parent's configuration, never from this panel's own copy.
  VSConfigEditorPanel* parent = ParentConfigPanel();
  if (!parent || !parent->config) return;
  mOriginalModel = parent->config->GetIntValue(kPreferredModel, 0);
  // Without its rows the page would tick nothing, and the next apply would store 0 over the
  // show's model.
  AddModelsToList();
  DoSelectModel(mOriginalModel);
}

void ModelEditorPanel::CopyFromFields(const QVariant&) {
  VSConfigEditorPanel* parent = ParentConfigPanel();
  const bool present = parent && parent->config;
  DebugExtensions::Assert(present, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (present) parent->config->SetIntValue(kPreferredModel, GetSelectedModel());
}

bool ModelEditorPanel::TakeCopiedAsOriginals() {
  mOriginalModel = GetSelectedModel();
  UpdateStatusBubble();
  return true;
}

void ModelEditorPanel::DoRevert() {
  DoSelectModel(mOriginalModel);
  UpdateStatusBubble();
}

// ---- status -----------------------------------------------------------------------------------

void ModelEditorPanel::PanelDidBecomeActive() {
  Vestro* device = vestro();
  StatusBubble->setVisible(device && device->isRealDevice());
}

void ModelEditorPanel::PanelWillBecomeInactive() {}

void ModelEditorPanel::UpdateStatusBubble() {
  // The bubble's own flag: the panel may be off screen while it is set up.
  if (StatusBubble->isHidden()) return;
  const qint64 live = vestro() ? (vestro()->model & kModelMask) : 0;
  // The bubble draws its status at the caption's redraw.
  if (GetSelectedModel() == live) {
    StatusBubble->status = StatusBubbleControl::kGood;
    StatusBubble->setCaption(QStringLiteral("Selected model matches live hardware."));
  } else {
    StatusBubble->status = StatusBubbleControl::kWarning;
    StatusBubble->setCaption(QStringLiteral("Selected model does not match live hardware."));
  }
}
