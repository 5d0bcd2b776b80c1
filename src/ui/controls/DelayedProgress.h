#pragma once
// The progress window of work that is usually over at once (preparing a plugin, opening a
// project): a busy bar with Cancel that shows only once the work has run for kDelayMs.
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace DelayedProgress {
// How long the work runs before its progress and Cancel show: most is over by then.
constexpr int kDelayMs = 500;

// Counts from now; modal over `window` (or over none) once shown. Its `canceled` signal is the
// user's Cancel.
QProgressDialog* Start(const QString& text, QWidget* window);

// Gone at once, also from under a question asked next (whose own event loop would keep a
// deferred deletion waiting), and never shown by its delay afterwards.
void Dismiss(QProgressDialog* progress);
}  // namespace DelayedProgress
