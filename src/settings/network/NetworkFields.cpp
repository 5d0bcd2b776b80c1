#include "NetworkFields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ColorExtensions.h"
#include "DeviceCommands.h"
#include "base/SuperPopupMenu.h"
#include "base/SystemBeep.h"
#include "help/HelpRegionControl.h"

namespace NetworkFields {
namespace {
const char kMarkedProperty[] = "vsAddressRefused";

// Takes "|" and control characters out of whatever arrives and sounds the alert when it did.
class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    const qsizetype before = input.size();
    const qsizetype refusedBefore = position - DeviceCommands::WithoutRefused(input.left(position)).size();
    input = DeviceCommands::WithoutRefused(input);
    if (input.size() != before) {
      position -= int(refusedBefore);
      SystemBeep::Beep();
    }
    return Acceptable;
  }
};

// Keeps a help region over its caption's label as the layout moves the label.
class HelpRegionFollower : public QObject {
 public:
  HelpRegionFollower(QLabel* label, HelpRegionControl* region) : QObject(label), mLabel(label), mRegion(region) {
    label->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
      const QWidget* container = mLabel->parentWidget();
      mRegion->setGeometry(mLabel->x(), mLabel->y(), container->width() - mLabel->x(), mLabel->height());
      mRegion->raise();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel* mLabel;
  HelpRegionControl* mRegion;
};

void PaintMark(QLineEdit* field, bool marked) {
  field->setProperty(kMarkedProperty, marked);
  if (!marked) {
    // An empty palette inherits every role again, so the field follows the appearance.
    field->setPalette(QPalette());
    return;
  }
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, ColorExtensions::Legible(ErrorColour(), palette.color(QPalette::Base)));
  field->setPalette(palette);
}
}  // namespace

SuperPopupMenu* DHCPMenu(QWidget* parent) {
  auto* menu = new SuperPopupMenu(parent);
  menu->BuildMenu(QStringLiteral("%1|Using DHCP\r%2|Manually").arg(kDHCPRow).arg(kManualRow));
  return menu;
}

void MakeAddressField(QLineEdit* field, int maxLength) {
  field->setMaxLength(maxLength);
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
  QObject::connect(field, &QLineEdit::inputRejected, field, [] { SystemBeep::Beep(); });
  QObject::connect(field, &QLineEdit::textEdited, field, [field] { ClearMark(field); });
}

void MakeNameField(QLineEdit* field, int maxLength) {
  field->setMaxLength(maxLength);
  field->setValidator(new NameValidator(field));
  QObject::connect(field, &QLineEdit::inputRejected, field, [] { SystemBeep::Beep(); });
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QWidget* HelpCaption(const QString& text, const QString& topic, int indent, QWidget* parent) {
  auto* container = new QWidget(parent);
  auto* layout = new QHBoxLayout(container);
  layout->setContentsMargins(indent, 0, 0, 0);
  auto* label = new QLabel(text, container);
  layout->addWidget(label);
  layout->addStretch(1);
  auto* region = new HelpRegionControl(container);
  region->setUri(topic);
  new HelpRegionFollower(label, region);
  // Room for the icon beside the text.
  container->setMinimumWidth(indent + label->sizeHint().width() + 24);
  return container;
}

QLabel* Note(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  return label;
}

QColor WarningColour() { return QColor(0xE9, 0xAC, 0x33); }
QColor ErrorColour() { return QColor(0xDC, 0x00, 0x05); }
QColor SecondaryColour() { return QColor(0x4C, 0x4C, 0x4C); }

void SetNote(QLabel* note, const QString& text, const std::optional<QColor>& colour) {
  // Notes quote the device: its MAC address as it reported it, its refusals.
  note->setTextFormat(Qt::PlainText);
  note->setText(text);
  if (!colour) {
    note->setPalette(QPalette());
    return;
  }
  QPalette palette = note->palette();
  palette.setColor(QPalette::WindowText, ColorExtensions::Legible(*colour, palette.color(QPalette::Window)));
  note->setPalette(palette);
}

std::optional<quint32> TakeAddress(QLineEdit* field, std::optional<quint32> emptyValue) {
  if (field->text().isEmpty() && emptyValue) {
    ClearMark(field);
    return emptyValue;
  }
  const std::optional<quint32> address = DeviceCommands::ParseIPv4(field->text());
  if (!address) {
    MarkRefused(field);
    return std::nullopt;
  }
  ClearMark(field);
  return address;
}

void MarkRefused(QLineEdit* field) {
  PaintMark(field, true);
  field->setFocus();
  field->selectAll();
}

void ClearMark(QLineEdit* field) {
  if (IsMarked(field)) PaintMark(field, false);
}

bool IsMarked(const QLineEdit* field) { return field->property(kMarkedProperty).toBool(); }

void SetTabOrder(const QList<QWidget*>& widgets) {
  for (qsizetype index = 1; index < widgets.size(); ++index)
    QWidget::setTabOrder(widgets.at(index - 1), widgets.at(index));
}

QString RefusedAddressText(const QString& caption) {
  return QStringLiteral("%1 must be four numbers from 0 to 255 separated by points (such as 192.168.1.10).")
      .arg(caption);
}

QString UnansweredText(const QString& device) {
  return QStringLiteral("OK sends these settings over the local network, and the %1 does not answer them: the device "
                        "list shows them when the %1 is next discovered. If it keeps showing the old settings, check "
                        "that this computer is on the %1's network and press OK again.")
      .arg(device);
}
}  // namespace NetworkFields
