#pragma once
// What a list of a device folder says about the folder's last listing: nothing once it ended
// whole; once it failed or was refused at the bound, why, in words, on the list itself: in place
// of the list's empty words while it has no rows, and above its rows while it has some (they are
// an earlier listing's, which may not be what the folder holds), until a listing of that folder
// ends whole. While a problem stands the rows are no whole listing, so no number or name the rows
// do not hold may be taken as free.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class SuperListBox;

class ListingState : public QObject {
  Q_OBJECT

 public:
  // Watches the list's rows come and go, to say the problem where it is seen.
  explicit ListingState(SuperListBox& list);

  // The listing of the folder failed with the code (ListenerErrors.h, or an HTTP status).
  void Failed(const QString& folder, qint64 code);
  // The listing of the folder ended whole; `everything`: so did the listing of every folder the
  // list shows (the whole list was listed).
  void Listed(const QString& folder, bool everything);
  // Why the rows are no whole listing, in words, one line a folder; empty while they are.
  QString problem() const;
  bool whole() const { return mProblems.isEmpty(); }
  // The words above rows that are an earlier listing's.
  static QString EarlierRows();

 private:
  // Puts the problem on the list: its empty words and its notice.
  void Show();

  SuperListBox& mList;
  // The problems by folder (letter case ignored), each in words, in the order they came.
  QHash<QString, QString> mProblems;
  QList<QString> mOrder;
  // The list's own empty words while the problem stands in their place.
  std::optional<QString> mOwnersEmptyText;
};
