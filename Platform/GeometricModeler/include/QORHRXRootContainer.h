// Root containers: made empty, loaded from a VRAX stream, saved and closed.
#pragma once

#include <iosfwd>

class QORGeoFactory;

/// A new empty root container of resolution tolerance, one reference for the caller. The file
/// name must be null (a root container is made empty, then filled or loaded); className must be
/// "QORGeoFactory" (null accepted). Null otherwise.
QORGeoFactory* HRXCreateRootContainer(const char* fileName, const char* className,
                                      double tolerance);
/// A root container loaded from a VRAX file image on in (see QORVRAXFile), one reference for
/// the caller. Raises a QORError for a stream that is not a valid VRAX file or a class name
/// other than "QORGeoFactory" (null accepted). options must be null.
QORGeoFactory* HRXLoadRootContainer(std::istream& in, const char* className,
                                    void* options = nullptr);
/// Writes the container's roots and what they use to out as a VRAX file image. Raises a
/// QORError when an object cannot be saved or the stream fails; a null container raises too.
void QORSaveHRXContainer(QORGeoFactory* container, std::ostream& out);
/// Empties the container and releases the caller's reference; null does nothing.
void QORCloseHRXContainer(QORGeoFactory* container);
