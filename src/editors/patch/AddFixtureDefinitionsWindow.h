#pragma once
// Tells the user how fixture definitions get into the fixture library and opens the places
// involved: the public GDTF library site, the user's "Fixture Definitions" folder and the
// "Example Fixtures" folder shipped with the program.
#include <QDialog>

class QPushButton;

class AddFixtureDefinitionsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AddFixtureDefinitionsWindow(QWidget* parent = nullptr);

  static constexpr const char* kGDTFShareAddress = "https://gdtf-share.com/";

  // The user's folder, created when missing; empty when it cannot be.
  static QString LocalFixturesFolder();
  // The examples shipped with the program; empty when they are not there.
  static QString ExampleFixturesFolder();

  QPushButton* LocalFixturesButton() const { return mLocal; }
  QPushButton* ExampleFixturesButton() const { return mExamples; }

 private:
  static void OpenFolder(const QString& folder);

  QPushButton* mLocal = nullptr;
  QPushButton* mExamples = nullptr;
};
