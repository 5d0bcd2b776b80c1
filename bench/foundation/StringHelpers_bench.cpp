// Costs of the text helpers on their busiest callers: the natural sort cuts every name of a long
// list into letter and number runs, and name fields test each keystroke against a character set.
#include <QTest>

#include "StringHelpers.h"
#include "TestRegistry.h"

namespace {
const QString kName = QStringLiteral("Cue List 12 - Scene 3b (copy 17)");
}  // namespace

class StringHelpersBench : public QObject {
  Q_OBJECT
 private slots:
  void splitNameIntoRuns() {
    QStringList runs;
    QBENCHMARK { runs = StringExtensions::SplitRegEx(kName, QStringLiteral("[a-z]+|[0-9]+")); }
    QCOMPARE(runs.size(), 8);
  }

  void onlyContainsChars() {
    bool allowed = true;
    QBENCHMARK { allowed = StringExtensions::OnlyContainsChars(kName, QStringLiteral("0-9A-Za-z_ ,.=-")); }
    QVERIFY(!allowed);  // the brackets are not in the set
  }

  void hexChunkSize() {
    qint64 value = 0;
    QBENCHMARK { value = StringExtensions::HexValue(QStringLiteral("1F40;ext")); }
    QCOMPARE(value, qint64(8000));
  }

  void pathLeafOfDeepPath() {
    QString leaf;
    QBENCHMARK { leaf = StringExtensions::PathLeaf(QStringLiteral("shows/My Show/functions/group/effect/")); }
    QCOMPARE(leaf, QStringLiteral("effect"));
  }
};

VS_TEST(StringHelpersBench)
#include "StringHelpers_bench.moc"
