#ifndef ZU_EXPORT_H
#define ZU_EXPORT_H

// The library builds with hidden visibility; what carries ZU_EXPORT is its public surface.
#if defined(__GNUC__)
#define ZU_EXPORT __attribute__((visibility("default")))
#else
#define ZU_EXPORT
#endif

#endif
