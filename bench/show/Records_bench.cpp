#include <QTest>
#include <vector>

#include "CueResource.h"
#include "TestRegistry.h"

namespace {
constexpr int kCueCount = 10000;

// 10,000 cues as a long cue stack holds them: a few channels at level, a name, an effect and a rule.
std::vector<std::shared_ptr<CueResource>> CueStack() {
  std::vector<std::shared_ptr<CueResource>> cues;
  cues.reserve(kCueCount);
  for (int i = 0; i < kCueCount; ++i) {
    auto cue = std::make_shared<CueResource>(qint64(i + 1) * 100);
    cue->name = QStringLiteral("Cue %1").arg(i + 1);
    cue->effectStr = QStringLiteral("{\"chase\":%1}").arg(i % 7);
    cue->rules = QStringList{QStringLiteral("When cue %1 ends: go").arg(i)};
    cue->fadeUpTime = 2.5f;
    cue->followTime = float(i % 5);
    for (int channel = 0; channel < 48; ++channel) {
      cue->mask[channel / 8] = char(0xFF);
      cue->levels[channel] = char((channel * 5 + i) % 256);
    }
    cues.push_back(cue);
  }
  return cues;
}
}  // namespace

class RecordsBench : public QObject {
  Q_OBJECT

 private slots:
  void encode10000Cues() {
    const auto cues = CueStack();
    qsizetype bytes = 0;
    QBENCHMARK {
      bytes = 0;
      for (const auto& cue : cues) bytes += cue->StringValue().size();
    }
    QVERIFY(bytes > qsizetype(kCueCount) * 2368);
  }

  void decode10000Cues() {
    const auto cues = CueStack();
    std::vector<QByteArray> images;
    images.reserve(cues.size());
    for (const auto& cue : cues) images.push_back(cue->StringValue());
    CueResource target(-1);
    int valid = 0;
    QBENCHMARK {
      valid = 0;
      for (const QByteArray& image : images) {
        target.SetStringValue(image);
        valid += target.valid;
      }
    }
    QCOMPARE(valid, kCueCount);
  }

  void clone10000Cues() {
    const auto cues = CueStack();
    std::vector<std::shared_ptr<Resource>> copies;
    copies.reserve(cues.size());
    QBENCHMARK {
      copies.clear();
      for (const auto& cue : cues) copies.push_back(cue->Clone());
    }
    QVERIFY(copies.back()->IsEqualTo(cues.back().get()));
  }
};

VS_TEST(RecordsBench)
#include "Records_bench.moc"
