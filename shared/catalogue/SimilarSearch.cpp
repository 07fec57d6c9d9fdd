/*
 * Creates the similar-search object, a TBrixoSerch owned by the caller.
 */
#include "shared/catalogue/SimilarSearch.h"

#include "shared/catalogue/BrixoSerch.h"

std::unique_ptr<TSimilarSearch> NewSimilarSearch()
{
    return std::make_unique<TBrixoSerch>();
}
