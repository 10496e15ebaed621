#pragma once

class CUndoStringArray;

// The document that holds keyword lists, as the list operations see it: it
// is told when one of its lists changed, so that it counts as modified.
class IListDocument {
public:
    virtual ~IListDocument() = default;
    virtual void ListChanged(CUndoStringArray& list) = 0;
};
