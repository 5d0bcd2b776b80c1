#include <QLabel>
#include <QTest>
#include <utility>

#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "TransferProgressWindow.h"

namespace {
// A transfer window with no transfer behind it.
class IdleTransferWindow : public TransferProgressWindow {
 public:
  IdleTransferWindow(const QString& titleText, const QString& progressText)
      : TransferProgressWindow(QStringLiteral("Download Show"), titleText, progressText, false, nullptr) {}
  void Start() override {}
  void CancelButton_Pressed() override {}
  void RaiseCompletion() override {}
};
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
    QVERIFY(QTest::qWaitForWindowExposed(&window));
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
};

VS_TEST(TransferProgressWindowTest)
#include "TransferProgressWindow_test.moc"
