#pragma once
// A document window that lists what it was asked to show and answers as
// told.
#include "shared/drawing/DocumentWindow.h"

#include <QStringList>

namespace drawingfakes {

class ListedDocumentWindow : public IDocumentWindow {
public:
    bool answer = true;
    QStringList shown;
    bool ShowDocument(const QString &path) override
    {
        shown << path;
        return answer;
    }
};

} // namespace drawingfakes
