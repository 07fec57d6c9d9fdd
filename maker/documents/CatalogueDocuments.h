#pragma once
// The documents of the sample catalogue below the run folder's "doc":
// a photo and a drawing per navi code, the group pictures, the event icons
// and buttons of the catalogue pages, the catalogue PDF of each page and the
// price PDF of each page, priced by the stand-in's price rule, and the
// finder's thumbnails of the pages and categories with its missing picture.
#include <QString>

// False with a message on stderr when a file could not be written.
bool WriteCatalogueDocuments(const QString &runFolder, const QString &catalogueSources);
