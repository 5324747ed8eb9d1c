#ifndef ZU_LINKTYPETABLE_H
#define ZU_LINKTYPETABLE_H

#include "ZuAllocated.h"
#include "ZuExport.h"
#include "ZuLinkName.h"
#include "ZuLinkType.h"

// A list of link kinds, newest first. Nodes added at run time come from the allocation hooks and
// belong to the table; the library's own kinds live in static storage, so that links on objects
// that outlive the table (constants destroyed after it at unload) can still read their kind.
class ZU_EXPORT ZuLinkTypeTable : public ZuAllocated {
public:
    constexpr ZuLinkTypeTable() noexcept : mHead(nullptr), mStaticPart(nullptr) {}
    // Two tables never share nodes: a shared list would be released by both.
    ZuLinkTypeTable(const ZuLinkTypeTable&) = delete;
    ~ZuLinkTypeTable();

    // Copies the record into a new node at the head; 0 when no node could be allocated.
    int addLinkType(const ZuLinkType& type);
    // The newest node of that name, or null.
    ZuLinkType* linkType(ZuLinkName name) const;

    // Takes copies of the source's kinds, in the same order. When the copies cannot all be
    // allocated the table keeps its own kinds.
    ZuLinkTypeTable& operator=(const ZuLinkTypeTable& src);

    // The library's table: the fourteen kinds, registered 1 to 14 (so the list runs 14 to 1).
    static ZuLinkTypeTable kLinkTypeTable;

private:
    constexpr explicit ZuLinkTypeTable(ZuLinkType* staticHead) noexcept
        : mHead(staticHead), mStaticPart(staticHead) {}

    // Releases the nodes this table allocated and keeps the static part.
    void releaseOwnNodes();

    ZuLinkType* mHead;
    ZuLinkType* mStaticPart; // first node of the static part of the list, never released

    static ZuLinkType sLibraryKinds[14];
};

#endif
