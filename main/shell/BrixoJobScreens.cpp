/*
 * Stores one creator per screen kind and builds screens on request.
 */
#include "main/shell/BrixoJobScreens.h"

void TBrixoJobScreens::Add(TBrixoScreen kind, Creator creator)
{
    // Adding a kind again replaces its earlier creator.
    creators_[kind] = std::move(creator);
}

bool TBrixoJobScreens::canCreate(TBrixoScreen kind) const
{
    return creators_.count(kind) != 0;
}

TBrixoCustomForm *TBrixoJobScreens::CreateJobScreen(TBrixoScreen kind, const TBrixoOpenRequest &request, QWidget *owner)
{
    const auto it = creators_.find(kind);
    return it == creators_.end() ? nullptr : it->second(request, owner);
}

TBrixoJobScreens &BrixoJobScreens()
{
    // Created on first call and shared for the program's life.
    static TBrixoJobScreens screens;
    return screens;
}
