#pragma once

#include <QByteArray>

// A realistic catalog answer of `books` books (about 440 bytes each).
QByteArray makeCatalogAnswer(int books);
