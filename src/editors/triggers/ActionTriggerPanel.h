#pragma once
// The properties of a trigger that runs an action (MIDI, serial, timecode): number, name and note
// from the shared header, an "Enabled" box for the kinds that can be switched off, the kind's own
// rows, and the action last. Every edit goes into the record at once (DataChanged); showing a
// record changes nothing in it.
#include <QHBoxLayout>
#include <QLabel>
#include <functional>

#include "RecordHeaderPanel.h"
#include "base/SuperCheckbox.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"
#include "popovers/VSScriptButton.h"
#include "popovers/VSScriptWindow.h"

template <class Record>
class ActionTriggerPanel : public RecordHeaderPanel {
 public:
  // Runs a script on the controller; asked with an empty script whether testing is possible.
  std::function<bool(const QString& script)> TestScript;

  VSScriptButton* ActionButton() const { return mActionButton; }
  // None for kinds that cannot be switched off.
  SuperCheckbox* EnabledCheckbox() const { return mEnabled; }

 protected:
  static constexpr bool kSwitchable = requires(Record r) { r.disabled; };

  // `word` names the record in accessible names and in the note question ("MIDI Event"); the help
  // topics of the captions begin with `help` ("midi": "midi-name", "midi-action").
  ActionTriggerPanel(const QString& word, const QString& help, bool testable, QWidget* parent)
      : RecordHeaderPanel(word, word, parent), mHelp(help) {
    Help(NameLabel(), QStringLiteral("name"));
    if constexpr (kSwitchable) {
      mEnabled = new SuperCheckbox(QStringLiteral("Enabled"), this);
      QObject::connect(mEnabled, &SuperCheckbox::UserChanged, this, [this] {
        if (Record* t = trigger()) {
          t->disabled = !mEnabled->selected();
          Changed(false);
        }
      });
      AddRow(nullptr, mEnabled);
      Help(mEnabled, QStringLiteral("enabled"));
    }
    mActionButton = new VSScriptButton(this);
    mActionButton->setAccessibleName(QStringLiteral("Action"));
    mActionButton->setScript(QStringLiteral("Channel 1 > 512 @ FL; Button 1 On"));
    if (testable) {
      mActionButton->showTestScript = true;
      mActionButton->TestScript = [this](const QString& script) { return TestScript && TestScript(script); };
    }
    QObject::connect(mActionButton, &VSScriptButton::UserChanged, this, [this] {
      if (Record* t = trigger()) {
        t->action = mActionButton->script();
        Changed(false);
      }
    });
  }

  // The record shown, none while it is missing or unreadable.
  Record* trigger() const {
    auto* t = dynamic_cast<Record*>(record().get());
    return t && t->valid ? t : nullptr;
  }
  // The kind's own rows: enabled and filled from the record, or emptied and disabled without one.
  virtual void ShowKind(Record* trigger) = 0;

  // The help icon of a caption or check box, on the topic `help`-`topic`.
  void Help(QWidget* control, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setUri(mHelp + u'-' + topic);
    region->Cover(control);
  }
  // Adds the action row below the kind's rows and chains the tab order through `controls`.
  void FinishRows(const QList<QWidget*>& controls) {
    QLabel* caption = Caption(QStringLiteral("Action:"), this);
    AddRow(caption, mActionButton);
    Help(caption, QStringLiteral("action"));
    QList<QWidget*> chain = {NameField()};
    if (mEnabled) chain << mEnabled;
    chain << controls << mActionButton << NoteArea();
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain.at(i - 1), chain.at(i));
  }
  // A row whose control keeps its own width, at the left; its caption explained by the topic.
  void LeftRow(const QString& caption, QWidget* control, const QString& topic) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    layout->addStretch(1);
    QLabel* label = Caption(caption, this);
    AddRow(label, row);
    Help(label, topic);
  }
  // A text field that writes each change into the record.
  SuperTextField* TextRow(const QString& caption, const QString& accessibleName, QString Record::*field,
                          const QString& topic) {
    auto* edit = new SuperTextField(this);
    edit->setAccessibleName(accessibleName);
    QObject::connect(edit, &SuperTextField::TextChanged, this, [this, edit, field] {
      if (Record* t = trigger()) {
        t->*field = edit->mText();
        Changed(false);
      }
    });
    QLabel* label = Caption(caption, this);
    AddRow(label, edit);
    Help(label, topic);
    return edit;
  }

  QString NameOf(const Resource& record) const override {
    const auto* t = dynamic_cast<const Record*>(&record);
    return t ? t->name : QString();
  }
  void SetName(Resource& record, const QString& name) override {
    if (auto* t = dynamic_cast<Record*>(&record)) t->name = name;
  }
  QString NoteOf(const Resource& record) const override {
    const auto* t = dynamic_cast<const Record*>(&record);
    return t ? t->note : QString();
  }
  void SetNote(Resource& record, const QString& note) override {
    if (auto* t = dynamic_cast<Record*>(&record)) t->note = note;
  }
  void ShowMore(Resource* record) override {
    auto* t = dynamic_cast<Record*>(record);
    if (t && !t->valid) t = nullptr;
    if (mEnabled) {
      mEnabled->setEnabled(t != nullptr);
      if constexpr (kSwitchable) mEnabled->setSelected(t && !t->disabled);
    }
    mActionButton->setEnabled(t != nullptr);
    mActionButton->setScript(t ? t->action : QString());
    ShowKind(t);
  }

 private:
  QString mHelp;
  SuperCheckbox* mEnabled = nullptr;
  VSScriptButton* mActionButton = nullptr;
};
