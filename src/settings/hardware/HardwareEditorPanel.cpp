#include "HardwareEditorPanel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <algorithm>

#include "AudioEditorPanel.h"
#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "LCDDisplayEditorPanel.h"
#include "NotAvailablePanel.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"
#include "TouchscreenEditorPanel.h"
#include "VSShowConfig.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"
#include "controller/VestroDeviceExtensions.h"
#include "editor/EditorPanelRegistry.h"
#include "EditorWindow.h"
#include "editor/ShowWarnings.h"
#include "live/LiveRecords.h"
#include "panels/ModelEditorPanel.h"

namespace {
// The text of the model block's five rows.
const QString kModelBlockName = QStringLiteral(" ");

// The room the block's mark takes at each side of its words.
qreal MarkRoom(const QImage& mark) { return mark.isNull() ? 0 : mark.width() + 4; }

HardwareEditorPanel::PortsMaker& PortsMakerSlot() {
  static HardwareEditorPanel::PortsMaker maker;
  return maker;
}

}  // namespace

void HardwareEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kHardware),
                                [](const QVariant&) -> VSEditorPanel* { return new HardwareEditorPanel(); });
}

void HardwareEditorPanel::SetPortsMaker(PortsMaker maker) { PortsMakerSlot() = std::move(maker); }

QString HardwareEditorPanel::PortsLabel(qint64 model) {
  if (model == 0) return QStringLiteral("Ports/Modules");
  return VestroDeviceExtensions::IsDeviceModuleBased(model) ? QStringLiteral("Modules") : QStringLiteral("DMX Ports");
}

HardwareEditorPanel::HardwareEditorPanel(QWidget* parent)
    : SettingsSectionPanel(QStringLiteral("Hardware Settings"), QStringLiteral("hardware"),
                           QStringLiteral("Nav_Setting_Model"),
                           {QStringLiteral("-Model"), kModelBlockName, kModelBlockName, kModelBlockName,
                            kModelBlockName, kModelBlockName, QStringLiteral("-Settings"), QStringLiteral("Audio"),
                            QStringLiteral("Display"), QStringLiteral("Ports")},
                           parent) {
  // The block is chosen as one: its highlight follows the selection over all five rows.
  connect(SettingListBox()->selectionModel(), &QItemSelectionModel::selectionChanged, SettingListBox()->viewport(),
          qOverload<>(&QWidget::update));
}

HardwareEditorPanel::~HardwareEditorPanel() { SectionActivated(false); }

qint64 HardwareEditorPanel::PreferredModel() const {
  const VSShowConfig* stored = editorWindow() ? editorWindow()->showConfig() : nullptr;
  if (stored && stored->config()) return stored->config()->PreferredModel();
  return config ? config->PreferredModel() : 0;
}

QString* HardwareEditorPanel::LastPanelName() {
  EditorWindow::LastPages* pages = editorWindow() ? editorWindow()->lastPages() : nullptr;
  return pages ? &pages->hardware : nullptr;
}

void HardwareEditorPanel::SectionActivated(bool active) {
  if (!vestro() || active == mSubscribed) return;
  mSubscribed = active;
  if (active)
    vestro()->WebSocketObserverAdd(this, editorWindow(), {LiveRecords::kSTAT});
  else
    vestro()->WebSocketObserverRemove(this, {LiveRecords::kSTAT});
}

void HardwareEditorPanel::PageRestored() {
  EditorWindow::LastPages* pages = editorWindow() ? editorWindow()->lastPages() : nullptr;
  if (!pages || !currentPage()) return;
  currentPage()->SelectSubpanel(pages->hardwareSubpanel);
  pages->hardwareSubpanel.clear();
}

void HardwareEditorPanel::UpdateRows() {
  SuperListBox* list = SettingListBox();
  if (list->RowCount() <= kPortsRow) return;
  const qint64 model = PreferredModel();
  // The block's rows say in words what it draws, for tool tips and screen readers, with what its
  // warning mark means while it shows one.
  QString blockText = modelText();
  if (modelWarning())
    blockText += QLatin1Char('\n') + ShowWarnings::Meaning(ShowWarnings::kModelDiffers) + QStringLiteral(" It is a ") +
                 ModelText(vestro()->model & 0xF0F0) + u'.';
  for (qint64 row = kModelRow; row < kModelRow + kModelBlockRows; ++row)
    if (row < list->RowCount()) list->SetCellToolTip(row, 0, blockText);
  const QPixmap warning = QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")));
  list->SetCellText(kPortsRow, 0, PortsLabel(model));
  const VSShowConfig* shown = editorWindow() ? editorWindow()->showConfig() : nullptr;
  const ShowConfig* stored = shown ? shown->config().get() : nullptr;
  mPortsWarning = stored && stored->PortWarnings(-1, mLive.moduleMap()) != 0;
  list->SetBadgeList(kPortsRow, mPortsWarning ? QList<QPixmap>{warning} : QList<QPixmap>{});
  if (kPortsRow < list->RowCount())
    list->SetCellToolTip(kPortsRow, 0, mPortsWarning ? ShowWarnings::Meaning(ShowWarnings::kPortWarning) : QString());
  FitListToRows();
}

VSEditorPanel* HardwareEditorPanel::GetPanelForRow(qint64 row, bool& allowScrolling) {
  if (row >= kModelRow && row < kModelRow + kModelBlockRows) {
    allowScrolling = false;
    return new ModelEditorPanel();
  }
  switch (row) {
    case kAudioRow:
      allowScrolling = true;
      return new AudioEditorPanel();
    case kDisplayRow: {
      allowScrolling = true;
      const qint64 model = PreferredModel();
      if (model == 0 || DeviceExtensions::IsVestro3(model)) return new TouchscreenEditorPanel();
      return new LCDDisplayEditorPanel();
    }
    case kPortsRow: {
      allowScrolling = false;
      const PortsMaker& maker = PortsMakerSlot();
      VSEditorPanel* panel = maker ? maker(editorWindow()) : nullptr;
      return panel ? panel : new NotAvailablePanel(PortsLabel(PreferredModel()));
    }
    default:
      return nullptr;
  }
}

void HardwareEditorPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (id != LiveRecords::kSTAT || data.size() < LiveRecords::SystemStatus::kSize) return;
  // The slots of a show the controller is not running are not what it reports.
  const EditorWindow* w = editorWindow();
  if (!mLive.ApplyStatus(data, w && w->isActive()).isEmpty()) UpdateRows();
}

qint64 HardwareEditorPanel::BlockModel() const {
  return config ? config->GetIntValue(QStringLiteral("preferredModel"), 0) : 0;
}

QString HardwareEditorPanel::ModelText(qint64 model) {
  return DeviceExtensions::GetModelFromID(model) + QStringLiteral("  ") + DeviceExtensions::GetNameFromID(model);
}

QString HardwareEditorPanel::modelText() const { return ModelText(BlockModel()); }

bool HardwareEditorPanel::modelWarning() const {
  return vestro() && vestro()->isRealDevice() && (vestro()->model & 0xF0F0) != BlockModel();
}

QString HardwareEditorPanel::RowPicture(const QString& rowName) const {
  if (rowName == u"Audio") return QStringLiteral("Nav_Setting_Audio");
  if (rowName == u"Display") return QStringLiteral("Nav_Setting_LCD");
  if (rowName == u"Ports") return QStringLiteral("Nav_Setting_DMX");
  return QString();
}

bool HardwareEditorPanel::BlockSelected() const {
  const SuperListBox* list = SettingListBox();
  for (qint64 row = kModelRow; row < kModelRow + kModelBlockRows; ++row)
    if (list->RowSelected(row)) return true;
  return false;
}

bool HardwareEditorPanel::PaintRowBackground(QPainter& g, qint64 row) {
  if (row < kModelRow || row >= kModelRow + kModelBlockRows) return SettingsSectionPanel::PaintRowBackground(g, row);
  if (BlockSelected()) g.fillRect(g.clipBoundingRect(), SelectionFill());
  PaintModelBlock(g, row);
  return true;
}

QImage HardwareEditorPanel::BlockMark() const {
  return ResourcePictures::Picture(modelWarning()
                                       ? QStringLiteral("Bullet_Warning")
                                       : (ColorExtensions::IsDarkAppearance() ? QStringLiteral("Chevron_Normal_Dark")
                                                                              : QStringLiteral("Chevron_Normal")));
}

QFont HardwareEditorPanel::CodeFont() const {
  QFont font = SettingListBox()->font();
  font.setBold(true);
  return font;
}

QFont HardwareEditorPanel::NameFont() const {
  QFont font = SettingListBox()->font();
  font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.85));
  return font;
}

qreal HardwareEditorPanel::RowWidth(qint64 row) const {
  if (row < kModelRow || row >= kModelRow + kModelBlockRows) return SettingsSectionPanel::RowWidth(row);
  const qint64 model = BlockModel();
  const qreal words = std::max(QFontMetricsF(CodeFont()).horizontalAdvance(DeviceExtensions::GetModelFromID(model)),
                               QFontMetricsF(NameFont()).horizontalAdvance(DeviceExtensions::GetNameFromID(model)));
  return words + 2 * MarkRoom(BlockMark()) + 1;
}

void HardwareEditorPanel::PaintModelBlock(QPainter& g, qint64 row) {
  const SuperListBox* list = SettingListBox();
  const qreal rowHeight = list->RowHeight();
  const qreal block = rowHeight * kModelBlockRows;
  const qreal width = g.clipBoundingRect().width();
  // Each row draws the whole block, shifted so that its own slice shows.
  const qreal top = -rowHeight * qreal(row - kModelRow);
  const qint64 model = BlockModel();
  const bool selected = BlockSelected();
  QString pictureName = DeviceExtensions::GetThumbnailFromID(model);
  if (pictureName == u"Unknown_Tiny" && selected) pictureName = QStringLiteral("Unknown_Tiny_White");
  const QImage picture = ResourcePictures::Picture(pictureName);
  const QImage mark = BlockMark();
  const qreal markRoom = MarkRoom(mark);
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  const QFont nameFont = NameFont();
  const QFontMetricsF nameMetrics(nameFont);
  const QFont codeFont = CodeFont();
  const QFontMetricsF codeMetrics(codeFont);
  // The words at the bottom, the picture in the room above them: the name wraps onto a second
  // line where the block is narrower than it, taking that room from the picture.
  const qreal textWidth = std::max(0.0, width - 2 * markRoom);
  const QStringList nameLines =
      StringExtensions::Wrap(DeviceExtensions::GetNameFromID(model), nameFont, qint64(textWidth), 2);
  const qreal nameBaseline = top + block - 6 - nameMetrics.descent();
  const qreal firstNameBaseline = nameBaseline - qreal(nameLines.size() - 1) * nameMetrics.height();
  const qreal codeBaseline = firstNameBaseline - nameMetrics.ascent() - codeMetrics.descent() - 1;
  const qreal pictureRoom = codeBaseline - codeMetrics.ascent() - top - 6;
  if (!picture.isNull() && pictureRoom > 4) {
    QSizeF size = picture.size();
    size.scale(QSizeF(std::max(1.0, (width - 2 * markRoom) * 0.8), pictureRoom), Qt::KeepAspectRatio);
    if (size.width() > picture.width() || size.height() > picture.height()) size = picture.size();
    g.drawImage(
        QRectF((width - size.width()) / 2, top + 4 + (pictureRoom - size.height()) / 2, size.width(), size.height()),
        picture);
  }
  const QColor background = selected ? SelectionFill() : list->palette().color(QPalette::Base);
  g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(22), background));
  g.setFont(codeFont);
  const QString code = codeMetrics.elidedText(DeviceExtensions::GetModelFromID(model), Qt::ElideRight, textWidth);
  g.drawText(QPointF((width - codeMetrics.horizontalAdvance(code)) / 2, codeBaseline), code);
  g.setFont(nameFont);
  for (int line = 0; line < nameLines.size(); ++line)
    g.drawText(QPointF((width - nameMetrics.horizontalAdvance(nameLines.at(line))) / 2,
                       firstNameBaseline + qreal(line) * nameMetrics.height()),
               nameLines.at(line));
  if (!mark.isNull()) g.drawImage(QPointF(width - mark.width() - 2, top + (block - mark.height()) / 2), mark);
}
