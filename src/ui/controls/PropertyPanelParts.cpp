#include "PropertyPanelParts.h"

#include <QApplication>
#include <QLabel>

#include "ColorExtensions.h"
#include "DialogPresenter.h"
#include "OptionKey.h"

QLabel* PropertyPanelParts::Label(QWidget* parent, const QString& text, bool bold) {
  auto* label = new QLabel(text, parent);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

void PropertyPanelParts::ColourNote(QWidget* note) {
  QPalette palette = note->palette();
  palette.setColor(QPalette::Base,
                   ColorExtensions::IsDarkAppearance() ? QColor(0x70, 0x5F, 0x2A) : QColor(0xFF, 0xFB, 0xE6));
  palette.setColor(QPalette::Text, ColorExtensions::UIColor(22));
  note->setPalette(palette);
}

void PropertyPanelParts::ColourDisabledFields(QWidget* panel) {
  // A desktop palette may give a disabled field the background of an editable one: the panel's
  // disabled fields take the window's colour, so that they look as inert as they are.
  const QPalette application = QApplication::palette();
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Disabled, QPalette::Base, application.color(QPalette::Active, QPalette::Window));
  panel->setPalette(palette);
}

bool PropertyPanelParts::ConfirmRuleDelete(const QObject* panel, qint64 row) {
  if (OptionKey::Held()) return true;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.title = QStringLiteral("Confirm Delete");
  dialog.message = QStringLiteral("Are you sure you want to delete rule %1?").arg(row);
  dialog.explanation = QStringLiteral("This operation cannot be undone.");
  dialog.actionCaption = QStringLiteral("Delete");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  return DialogPresenter::AskAbout(panel, dialog) == DialogPresenter::Button::Action;
}

bool PropertyPanelParts::ConfirmNoteRemoval(const QObject* panel, const QString& kind) {
  if (OptionKey::Held()) return true;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("Are you sure you want to remove the note from this ") + kind + u'?';
  dialog.actionCaption = QStringLiteral("Remove");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  return DialogPresenter::AskAbout(panel, dialog) == DialogPresenter::Button::Action;
}

QLabel* PropertyPanelParts::UnreadableRule(QWidget* parent, qint64 row) {
  auto* error =
      new QLabel(QStringLiteral("Rule %1 cannot be read: it lacks its event, conditions or actions.").arg(row), parent);
  error->setWordWrap(true);
  // The text starts level with the row's delete button.
  error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = error->palette();
  palette.setColor(QPalette::WindowText, ColorExtensions::Legible(QColor(200, 0, 0), palette.color(QPalette::Window)));
  error->setPalette(palette);
  return error;
}
