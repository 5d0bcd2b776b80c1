// In the dark palette the frame of a check box and of a radio button stands apart from the field
// it is drawn on (3:1, the contrast asked of a control's outline).
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include "DesktopAppearance.h"
#include "DesktopStyle.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"

class DesktopStyleTest : public QObject {
  Q_OBJECT

 private slots:
  void framesShow_data() {
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("dark");
    for (const bool radio : {false, true})
      for (const bool dark : {false, true})
        QTest::newRow(
            qPrintable(QStringLiteral("%1 %2").arg(radio ? "radio" : "check box", DesktopAppearance::Name(dark))))
            << radio << dark;
  }
  void framesShow() {
    QFETCH(bool, radio);
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    DesktopStyle style;
    std::unique_ptr<QAbstractButton> button;
    if (radio)
      button = std::make_unique<QRadioButton>(QStringLiteral("Portrait"));
    else
      button = std::make_unique<QCheckBox>(QStringLiteral("Automatically check for:"));
    button->setStyle(&style);
    button->resize(button->sizeHint());
    const QImage image = button->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(button.get());
    const QRect indicator = style.subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                                 &option, button.get());
    // The field inside the indicator is its most frequent colour; the frame stands out most.
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, indicator);
    QVERIFY2(seen.ratio >= 3.0, qPrintable(seen.Describe()));
  }

  // A standard button row puts Cancel left of the action, as the program's own rows do, whatever
  // the order the roles were added in.
  void cancelLeftOfTheAction() {
    DesktopStyle style;
    QDialogButtonBox buttons;
    buttons.setStyle(&style);
    QPushButton* send = buttons.addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons.addButton(QDialogButtonBox::Cancel);
    buttons.resize(400, buttons.sizeHint().height());
    buttons.show();
    QVERIFY(EventLoopWait::WindowExposed(&buttons));
    QVERIFY2(cancel->geometry().right() < send->geometry().left(),
             qPrintable(QStringLiteral("Cancel at %1, Send at %2").arg(cancel->x()).arg(send->x())));
  }
};
VS_TEST(DesktopStyleTest)
#include "DesktopStyle_test.moc"
