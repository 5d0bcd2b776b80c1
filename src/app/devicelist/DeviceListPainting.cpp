// The device list's cell texts and drawing: the status icon and remote badge, the SD-card and
// password badges, address warnings with the interface badge, the firmware-upgrade offer, the
// active show in bold, the spinner of controllers that are connecting, the drop target and the
// banner of an empty list. Texts are computed once per change (RefreshRow) and read back while
// painting; colours that carry meaning keep their hue and are shaded to stay readable.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "App.h"
#include "ColorExtensions.h"
#include "NumberNotations.h"
#include "ResourcePictures.h"
#include "StringHelpers.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"
#include "devicelist/DeviceListTexts.h"
#include "base/ListBanner.h"
#include "devicelist/VSDeviceListBox.h"

namespace {
QPixmap Picture(const QString& name, bool dark = false) {
  if (dark) {
    const QImage darkImage = ResourcePictures::Picture(name + QStringLiteral("_Dark"));
    if (!darkImage.isNull()) return QPixmap::fromImage(darkImage);
  }
  return QPixmap::fromImage(ResourcePictures::Picture(name));
}

// The picture centred on the row's height at x.
void DrawPicture(QPainter& g, const QPixmap& picture, qint64 x, int height) {
  if (picture.isNull()) return;
  g.drawPixmap(QPointF(double(x), double(height - picture.height()) / 2), picture);
}
}  // namespace

QString VSDeviceListBox::GetCellText(const VSDeviceListRowData& data, qint64 column) const {
  return DeviceListTexts::CellText(data.device, data.isShow, data.showPath, column);
}

void VSDeviceListBox::RefreshRow(qint64 row) {
  if (row < 0 || row >= RowCount()) return;
  const VSDeviceListRowDataPtr data = rowData(row);
  for (qint64 column = 0; column < columnCount(); ++column) SetCellText(row, column, GetCellText(*data, column));
}

bool VSDeviceListBox::RefreshActiveShow(qint64 row) {
  const VSDeviceListRowDataPtr data = rowData(row);
  if (!data || !data->isShow) return false;
  auto* controller = qobject_cast<Vestro*>(FindParentDeviceForRow(row));
  const QString active = controller ? StringExtensions::PathLeaf(controller->activeShowPath()) : QString();
  data->isActive = CellText(row, kName).compare(active, Qt::CaseInsensitive) == 0;
  return data->isActive;
}

qint64 VSDeviceListBox::StatusCode(const QString& statusText) { return DeviceListTexts::StatusCode(statusText); }

void VSDeviceListBox::setEnableBannerMessage(bool enable) {
  mEnableBannerMessage = enable;
  viewport()->update();
}

void VSDeviceListBox::EnableNoDevicesMessage() { setEnableBannerMessage(true); }

void VSDeviceListBox::SpinnerTimer() {
  mSpinnerStep = (mSpinnerStep + 1) % kSpinnerFrames;
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (RowDepth(row) == 0 && StatusCode(CellText(row, kStatus)) == Device::kStateNoLiveChannel)
      InvalidateCell(row, kStatus);
  }
}

QPixmap VSDeviceListBox::StatusPicture(qint64 code) const {
  const bool dark = ColorExtensions::IsDarkAppearance();
  switch (code) {
    case Device::kStateAnswering:
      return Picture(QStringLiteral("Bullet_Green"));
    case Device::kStateNoLiveChannel: {
      const QList<QPixmap>& frames = dark ? mSpinnerIconDark : mSpinnerIcon;
      return mSpinnerStep < frames.size() ? frames.at(mSpinnerStep) : QPixmap();
    }
    case Device::kStateOldFirmware:
      return Picture(QStringLiteral("Bullet_Warning"));
    case Device::kStatePingDisabled:
      return Picture(QStringLiteral("Bullet_Invisible"), dark);
    case Device::kStateNotAnswering:
      return Picture(QStringLiteral("Bullet_Red"));
    case Device::kStateUnknown:
      return Picture(QStringLiteral("Bullet_Question"), dark);
    default:
      return {};
  }
}

bool VSDeviceListBox::HandlePaintCellBackground(QPainter& g, qint64 row, qint64, int width, int height) {
  // Every row of the controller under a dragged project, its shows' too, is the drop target.
  if (dropHighlightVestro && FindParentDeviceForRow(row) == dropHighlightVestro) {
    QColor green = ColorExtensions::UIColor(38);
    green.setAlpha(64);
    g.fillRect(QRect(0, 0, width, height), green);
    return true;
  }
  return false;
}

bool VSDeviceListBox::HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                                          int height) {
  const VSDeviceListRowDataPtr data = rowData(row);
  Device* device = data->device;
  const bool selected =
      RowSelected(row) && !(dropHighlightVestro && FindParentDeviceForRow(row) == dropHighlightVestro);
  // The list's own row colours: a selection in a window that is not active is drawn unemphasized,
  // with the ordinary text colour.
  QColor text;
  QColor background;
  GetRowColors(selected, text, background);
  if (device && (DeviceExtensions::IsVestro1(*device) || device->pingDisabled)) {
    // Dimmed, yet still readable.
    text = ColorExtensions::Legible(ColorExtensions::Mix(text, background, 0.45), background);
  }
  const bool dark = ColorExtensions::IsDarkAppearance();
  QString cell = CellText(row, column);
  QFont font = g.font();
  font.setBold(false);
  g.setFont(font);
  setToolTipFor(row, column, QString());

  if (column == kStatus) {
    if (!device) return true;
    if (data->expandable) {
      // The disclosure triangle: pointing right while closed, down while open.
      const double middle = height / 2.0;
      QPainterPath triangle;
      if (RowExpanded(row)) {
        triangle.moveTo(double(x), middle - 2.5);
        triangle.lineTo(double(x) + 8, middle - 2.5);
        triangle.lineTo(double(x) + 4, middle + 2.5);
      } else {
        triangle.moveTo(double(x) + 1.5, middle - 4);
        triangle.lineTo(double(x) + 6.5, middle);
        triangle.lineTo(double(x) + 1.5, middle + 4);
      }
      triangle.closeSubpath();
      g.setRenderHint(QPainter::Antialiasing, true);
      g.fillPath(triangle, text);
    }
    x += VSDeviceListBox::kDisclosureWidth - 2;
    DrawPicture(g, StatusPicture(StatusCode(cell)), x, height);
    if (cell.contains(QLatin1Char('R'))) DrawPicture(g, Picture(QStringLiteral("File_Remote"), dark), x + 17, height);
    return true;
  }

  if (column == kName && data->isShow) {
    RefreshActiveShow(row);
    DrawPicture(g, Picture(data->isActive ? QStringLiteral("File_Show_Active") : QStringLiteral("File_Show"), dark),
                x + 12, height);
    x += 34;
    font.setBold(data->isActive);
    g.setFont(font);
  } else if (column == kName && device) {
    if (auto* vestro = qobject_cast<Vestro*>(device)) {
      const QString card = DeviceListTexts::SDCardWarning(vestro->sdCardStatus());
      if (!card.isEmpty()) {
        DrawPicture(g, Picture(QStringLiteral("Bullet_Exclamation")), x, height);
        setToolTipFor(row, column, card);
        x += 22;
      }
      if (vestro->hasPassword) {
        const QString lock = vestro->httpUnlocked ? QStringLiteral("Bullet_Unlock") : QStringLiteral("Bullet_Lock");
        DrawPicture(g, Picture(lock, dark), x, height);
        x += 22;
      }
    }
  } else if (column == kAddress && device) {
    const DeviceListTexts::Address address = DeviceListTexts::AddressLook(*device, cell);
    cell = address.text;
    if (address.warning == DeviceListTexts::AddressWarning::Missing) {
      text = ColorExtensions::Legible(ColorExtensions::UIColor(40), background);
    } else if (address.warning == DeviceListTexts::AddressWarning::SelfAssigned) {
      text = ColorExtensions::Legible(ColorExtensions::UIColor(41), background);
    }
    if (device->pingInterface == Device::kInterfaceA || device->pingInterface == Device::kInterfaceB) {
      const QString badge =
          device->pingInterface == Device::kInterfaceA ? QStringLiteral("Interface_A") : QStringLiteral("Interface_B");
      const qint64 after = qint64(QFontMetricsF(g.font()).horizontalAdvance(cell) + double(x)) + 6;
      const QPixmap picture = Picture(badge, dark);
      if (after + picture.width() <= width) DrawPicture(g, picture, after, height);
    }
  } else if (column == kVersion) {
    if (data->isShow) return true;
    if (device) {
      const QString offer = App::Instance() ? DeviceListTexts::UpgradeOffer(*device, *App::Instance()) : QString();
      if (!offer.isEmpty()) {
        DrawPicture(g, Picture(QStringLiteral("Bullet_Warning")), x, height);
        setToolTipFor(row, column, offer);
        x += 20;
      }
    }
  }
  g.setPen(text);
  DrawCellText(g, x, y, cell);
  return true;
}

void VSDeviceListBox::setToolTipFor(qint64 row, qint64 column, const QString& tip) {
  if (row >= 0 && row < RowCount() && CellValue(row, column, Qt::ToolTipRole).toString() != tip)
    SetCellToolTip(row, column, tip);
}

void VSDeviceListBox::paintEvent(QPaintEvent* event) {
  SuperListBox::paintEvent(event);
  if (RowCount() > 0) return;
  const QStringList lines = BannerLines();
  ListBanner::Paint(*viewport(), lines.at(0), lines.at(1));
}

QStringList VSDeviceListBox::EmptyLines(bool looking) {
  // Said to be empty only once discovery had its time; it looks on all the same. (A line ending in
  // "…" would read as one cut short.)
  if (looking)
    return {QStringLiteral("Looking for controllers on this network."),
            QStringLiteral("They appear here as they answer; add others with Add Remote.")};
  return {QStringLiteral("No online Vestros."),
          QStringLiteral("Those on this network appear here once they answer; add others with Add Remote.")};
}
