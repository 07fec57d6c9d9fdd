#include "shared/catalogue/SimilarSearch.h"

std::unique_ptr<TSimilarSearch> NewSimilarSearch()
{
    // The catalogue's searcher of the similar-code table is not built yet.
    return nullptr;
}
