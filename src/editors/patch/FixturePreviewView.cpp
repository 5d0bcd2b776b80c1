#include "FixturePreviewView.h"

#include <QTextDocument>
#include <QUrl>
#include <utility>

FixturePreviewView::FixturePreviewView(std::function<QImage(const QString&)> pictures, QWidget* parent)
    : SealedTextViewer(parent) {
  auto* page = qobject_cast<SealedTextDocument*>(document());
  page->setPictures([pictures = std::move(pictures)](const QUrl& name) { return pictures(name.toString()); });
}
