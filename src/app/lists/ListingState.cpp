#include "lists/ListingState.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <utility>

#include "StringHelpers.h"
#include "base/SuperListBox.h"
#include "transport/ListenerErrors.h"

ListingState::ListingState(SuperListBox& list) : QObject(&list), mList(list) {
  QAbstractItemModel* rows = list.model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { Show(); });
  connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { Show(); });
  connect(rows, &QAbstractItemModel::modelReset, this, [this] { Show(); });
}

void ListingState::Failed(const QString& folder, qint64 code) {
  const QString key = folder.toLower();
  if (!mProblems.contains(key)) mOrder.append(key);
  mProblems.insert(key, QStringLiteral("The folder %1 could not be listed: %2.")
                            .arg(StringExtensions::PathInQuotes(folder), ListenerErrors::Reason(code)));
  Show();
}

void ListingState::Listed(const QString& folder, bool everything) {
  if (mProblems.isEmpty()) return;
  if (everything) {
    mProblems.clear();
    mOrder.clear();
  } else {
    mProblems.remove(folder.toLower());
    mOrder.removeAll(folder.toLower());
  }
  Show();
}

QString ListingState::problem() const {
  QStringList lines;
  for (const QString& key : mOrder) lines.append(mProblems.value(key));
  return lines.join(u'\n');
}

QString ListingState::EarlierRows() { return QStringLiteral("The rows shown are from an earlier listing."); }

void ListingState::Show() {
  const QString text = problem();
  if (text.isEmpty()) {
    if (mOwnersEmptyText) mList.setEmptyText(*std::exchange(mOwnersEmptyText, std::nullopt));
    mList.setNotice(QString());
    return;
  }
  // The rows are no whole listing: an empty list says why it is empty, never as if the folder
  // held nothing; rows shown are said to be an earlier listing's.
  if (!mOwnersEmptyText) mOwnersEmptyText = mList.emptyText();
  mList.setEmptyText(text);
  mList.setNotice(mList.RowCount() > 0 ? text + u'\n' + EarlierRows() : QString());
}
