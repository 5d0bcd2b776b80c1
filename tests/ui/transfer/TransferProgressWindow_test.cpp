#include <QLabel>
#include <QTest>
#include <QTextLayout>
#include <utility>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TransferProgressWindow.h"

namespace {
// A transfer window with no transfer behind it.
class IdleTransferWindow : public TransferProgressWindow {
 public:
  IdleTransferWindow(const QString& titleText, const QString& progressText)
      : TransferProgressWindow(QStringLiteral("Download Show"), titleText, progressText, false, nullptr) {}
  using TransferProgressWindow::ShowError;
  void Start() override {}
  void CancelButton_Pressed() override {}
  void RaiseCompletion() override {}
};

// The widest line of the label's text as the label lays it out at its width.
qreal WidestLine(const QLabel& label) {
  QTextLayout layout(label.text(), label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  qreal widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label.contentsRect().width());
    widest = qMax(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return widest;
}
}  // namespace

class TransferProgressWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // The lines quote a show's name and the controller's: too long for their line they are cut
  // there and whole in the tip, each showing the name as it is and reading no file it names.
  void hostileNamesShowAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void hostileNamesShowAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    const QString tail = QStringLiteral(" from the rack by the orchestra pit, stage left, second shelf, third slot");
    const QString titleText = QStringLiteral("Downloading the show ") + name + tail;
    const QString progressText = name + QStringLiteral(": downloaded 1.2 MB of 3.4 MB") + tail;
    IdleTransferWindow window(titleText, progressText);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    window.AddProgress(progressText);
    for (const auto& [label, whole] : {std::pair{window.TitleLabel(), titleText},
                                       std::pair{window.ProgressLabel(), progressText}}) {
      const MarkupProbe::Shown tip = MarkupProbe::Of(label->toolTip());
      QCOMPARE(tip.text, whole);
      QVERIFY(tip.asked.isEmpty());
      const MarkupProbe::Shown line = MarkupProbe::Of(*label);
      QVERIFY2(line.text.endsWith(u'…'), qPrintable(line.text));
      QVERIFY(line.asked.isEmpty());
    }
  }

  // A failure is read whole: its line wraps (a path and a long name too, at the window's width)
  // and the window grows to hold every line of it, in light and dark alike.
  void failureReadsWhole_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void failureReadsWhole() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const QString failure =
        QStringLiteral("Done, but 1 item could not be uploaded: Could not store 'web/") +
        QStringLiteral("concert recordings/").repeated(6) + QString(120, u'w') +
        QStringLiteral(".wav': No space left on device");
    IdleTransferWindow window(QStringLiteral("Uploading Files"), QStringLiteral("Uploading…"));
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    const QSize before = window.size();
    window.ShowError(failure);
    QTRY_VERIFY(window.height() > before.height());
    QLabel* const line = window.ProgressLabel();
    QCOMPARE(window.progressText(), failure);
    QCOMPARE(QString(line->text()).remove(QChar(0x200B)), failure);
    QVERIFY(line->toolTip().isEmpty());
    QCOMPARE(window.width(), before.width());
    QVERIFY2(line->height() >= line->heightForWidth(line->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(line->height()).arg(line->heightForWidth(line->width()))));
    QVERIFY(window.rect().contains(line->geometry()));
    QVERIFY2(WidestLine(*line) <= line->contentsRect().width(), qPrintable(QString::number(WidestLine(*line))));
    window.grab().save(TestSupport::OutputDir() + QStringLiteral("/transfer-failure-%1.png").arg(dark ? "dark" : "light"));
  }

  // A failure wraps between characters, never inside one written as two units (a surrogate
  // pair), and still within the window's width.
  void failureWrapsBetweenCharacters() {
    const QString name = u'x' + QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(60);
    const QString failure = QStringLiteral("Done, but 1 item could not be uploaded: Could not store 'sounds/") + name +
                            QStringLiteral(".wav' in the project: Permission denied");
    IdleTransferWindow window(QStringLiteral("Uploading Files"), QStringLiteral("Uploading…"));
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    window.ShowError(failure);
    QLabel* const line = window.ProgressLabel();
    const QString shown = line->text();
    QCOMPARE(QString(shown).remove(QChar(0x200B)), failure);
    QVERIFY(shown.count(QChar(0x200B)) > 2);
    for (qsizetype i = 0; i + 1 < shown.size(); ++i)
      QVERIFY2(!shown.at(i).isHighSurrogate() || shown.at(i + 1).isLowSurrogate(), qPrintable(QString::number(i)));
    QTRY_VERIFY(WidestLine(*line) <= line->contentsRect().width());
  }
};

VS_TEST(TransferProgressWindowTest)
#include "TransferProgressWindow_test.moc"
