#pragma once
// A modal step (a question, a file chooser, a pop-up menu, a dialog's exec()) runs an event loop
// of its own, in which the page or dialog that asked may be freed: its section is left when the
// controller switches shows, its window closes. Every such step is asked about its subject, and
// its answer is handed back only while that subject still exists; once the subject has gone there
// is no answer, and the asking code returns without touching anything of it. A call that may
// reach such a step deep down (an apply that may ask) is run about its subject the same way, so
// that its caller goes on only while the subject exists.
#include <QObject>
#include <QPointer>
#include <optional>
#include <type_traits>
#include <utility>

namespace ModalAnswer {
// Runs `step` and returns what it answered while `subject` exists; nothing once it has gone (and
// always nothing without a subject). A step that answers nothing (void) gives whether the subject
// still exists.
template <typename Step>
auto About(const QObject* subject, Step&& step) {
  using Answer = std::invoke_result_t<Step>;
  const QPointer<const QObject> alive(subject);
  if constexpr (std::is_void_v<Answer>) {
    std::forward<Step>(step)();
    return !alive.isNull();
  } else {
    Answer answer = std::forward<Step>(step)();
    if (!alive) return std::optional<Answer>();
    return std::optional<Answer>(std::move(answer));
  }
}
}  // namespace ModalAnswer
