#include "ZuLinkTypeTable.h"

ZuLinkTypeTable::~ZuLinkTypeTable() {
    releaseOwnNodes();
}

void ZuLinkTypeTable::releaseOwnNodes() {
    ZuLinkType* node = mHead;
    while (node && node != mStaticPart) {
        ZuLinkType* next = node->mNext;
        delete node;
        node = next;
    }
    mHead = node;
}

int ZuLinkTypeTable::addLinkType(const ZuLinkType& type) {
    ZuLinkType* node = new ZuLinkType(type);
    if (!node)
        return 0;
    node->mNext = mHead;
    mHead = node;
    return 1;
}

ZuLinkType* ZuLinkTypeTable::linkType(ZuLinkName name) const {
    for (ZuLinkType* node = mHead; node; node = node->mNext)
        if (node->mLinkName == name)
            return node;
    return nullptr;
}

ZuLinkTypeTable& ZuLinkTypeTable::operator=(const ZuLinkTypeTable& src) {
    if (&src == this)
        return *this;
    // Copy the whole list first; only then let go of the old one.
    ZuLinkType* head = nullptr;
    ZuLinkType** tail = &head;
    for (const ZuLinkType* node = src.mHead; node; node = node->mNext) {
        ZuLinkType* copy = new ZuLinkType(*node);
        if (!copy) {
            while (head) {
                ZuLinkType* next = head->mNext;
                delete head;
                head = next;
            }
            return *this;
        }
        *tail = copy;
        tail = &copy->mNext;
    }
    releaseOwnNodes();
    // The static part, if this table has one, is no longer reachable from the new list; the
    // release walk then stops at the end of the copies.
    mHead = head;
    return *this;
}
