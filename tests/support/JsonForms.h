#pragma once
// The shapes of JSON text that a reader of outside data meets and nobody lists: deep, wide
// objects, wide lists, long keys, long texts, many small members, duplicate keys, each at, one
// past and far past JsonReading's bounds where it has one. Every form is one object whose first
// member is "name": "Odd", so that a reader that wants a named object has one. A reader's table
// crosses its readers with these forms and holds each row to the same bounds: processor time, the heap's
// growth at its peak, and JsonReading's reason told for a form it refuses.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

#include "JsonReading.h"
#include "PeakMemory.h"
#include "ProcessorTime.h"

namespace JsonForms {

struct Form {
  QByteArray name;  // the row's name
  QByteArray text;
  QString refusal;  // the reason JsonReading gives; empty where it takes the form
};

// `count` members "k0" … (small numbers), or all of key `key` when one is given, with commas
// between and none around.
inline QByteArray Members(qsizetype count, const QByteArray& key = QByteArray()) {
  QByteArray text;
  text.reserve(count * 10);
  for (qsizetype i = 0; i < count; ++i) {
    if (i) text += ',';
    text += '"' + (key.isEmpty() ? "k" + QByteArray::number(i) : key) + "\":" + QByteArray::number(i % 10);
  }
  return text;
}

// `count` copies of `item` with commas between.
inline QByteArray Listed(const QByteArray& item, qsizetype count) {
  QByteArray text;
  text.reserve(count * (item.size() + 1));
  for (qsizetype i = 0; i < count; ++i) {
    if (i) text += ',';
    text += item;
  }
  return text;
}

// The named object with more members after the name.
inline QByteArray Named(const QByteArray& more) { return "{\"name\":\"Odd\"," + more + "}"; }

inline QList<Form> All() {
  const int deepest = JsonReading::kDeepestNesting;
  const qsizetype widest = JsonReading::kMostMembers;
  const QString deep = QStringLiteral("It nests deeper than %1 levels of lists and objects.").arg(deepest);
  const QString wide = QStringLiteral("It holds an object of more than %1 members.").arg(widest);
  const auto lists = [](int depth) { return QByteArray("[").repeated(depth) + QByteArray("]").repeated(depth); };
  QByteArray objects = "1";
  for (int i = 0; i < deepest; ++i) objects = "{\"a\":" + objects + "}";
  const QByteArray atBound = "{" + Members(widest) + "}";
  return {
      // The named object is the first level.
      {"deep lists at the bound", Named("\"x\":" + lists(deepest - 1)), {}},
      {"deep lists one past", Named("\"x\":" + lists(deepest)), deep},
      {"deep lists far past", Named("\"x\":" + lists(100000)), deep},
      {"deep objects one past", Named("\"x\":" + objects), deep},
      {"unclosed lists far past", "{\"name\":\"Odd\",\"x\":" + QByteArray("[").repeated(100000), deep},
      {"wide object at the bound", Named(Members(widest - 1)), {}},
      {"wide object one past", Named(Members(widest)), wide},
      {"wide object far past", Named(Members(300000)), wide},
      {"wide inner object far past", Named("\"x\":{" + Members(300000) + "}"), wide},
      {"wide objects side by side", Named("\"x\":[" + Listed(atBound, 20) + "]"), {}},
      {"duplicate keys at the bound", Named(Members(widest - 1, "a")), {}},
      {"duplicate keys far past", Named(Members(300000, "a")), wide},
      {"wide list", Named("\"x\":[" + Listed("0", 100000) + "]"), {}},
      {"long key", Named("\"" + QByteArray(2 << 20, 'k') + "\":1"), {}},
      {"long text", Named("\"x\":\"" + QByteArray(2 << 20, 't') + "\""), {}},
      {"long text of escapes", Named("\"x\":\"" + QByteArray("\\u00e9\\\"").repeated(200000) + "\""), {}},
      {"brackets and commas in a text", Named("\"x\":\"" + QByteArray("[{,").repeated(700000) + "\""), {}},
      {"many small members", Named("\"x\":[" + Listed("{\"a\":1,\"b\":[true,null]}", 10000) + "]"), {}},
  };
}

// What a row may cost at most, for a text of `bytes`. The forms a reader takes are of sizes an
// unoptimised build under the sanitizers reads with well under a second of processor time; a
// search per member takes minutes on the widest. The processor time is the reading thread's own,
// which the machine's load does not stretch as it stretches the time that passes. The tree of a
// form weighs a few times its text (the sanitizer's heap, which every test area runs under,
// counts exactly).
constexpr qint64 kMostProcessorMs = 3000;
inline qint64 MostBytes(qsizetype bytes) { return 16 * bytes + (16 << 20); }

struct Cost {
  qint64 processorMs = 0;
  qint64 bytes = 0;
};

// Runs `read` once: the processor time it took the calling thread, and the heap's growth at its
// peak.
template <typename Read>
Cost Measure(Read&& read) {
  const PeakMemory memory;
  const qint64 processorMs = ProcessorTime::ThreadMsOf(std::forward<Read>(read));
  return {processorMs, memory.GrowthBytes()};
}

}  // namespace JsonForms
