/*
 * Supplies ZuFiler's empty destructor and a dwgFiler() that always answers null.
 */
#include "ZuFiler.h"

ZuFiler::~ZuFiler() {}

WyDbDwgFiler* ZuFiler::dwgFiler() {
    return nullptr;
}
