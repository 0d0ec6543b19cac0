#pragma once

#include "engine/ephemeris.h"

namespace velnor {

// A site on the WGS 84 ellipsoid at sea level at `latitude_deg` (north
// positive) and `longitude_deg` (WEST positive). Its latitude's sine and
// cosine and its place off the Earth's axis are worked out once: a day's
// search reads a body from the same site hundreds of times.
struct GeodeticSite {
    GeodeticSite(double latitude_deg, double longitude_deg);

    double latitude_deg, longitude_deg;
    double cos_latitude, sin_latitude;
    // The site in the equator of date, km: from the axis, and north of the
    // equator's plane.
    double axis_km, north_km;
};

// Where a body stands seen from a site: the body less the site, in the
// equator of date, km, with the x axis on the site's meridian and y to the
// east (hour angles replace right ascensions), so two bodies read at one
// instant share the frame.
struct TopocentricVector {
    double x, y, z;
    // Its length, km, worked out with it: the altitude and the apparent
    // size both divide by it.
    double distance;
    double distance_km() const { return distance; }
    // The altitude above the geodetic horizon and the azimuth from north
    // through east, degrees, for the site the vector was read from.
    double altitude_deg(const GeodeticSite& site) const;
    double azimuth_deg(const GeodeticSite& site) const;
};

// `place`, read at `mjd` (MJD, UT), seen from `site`.
TopocentricVector topocentric_vector(const Ephemeris& ephemeris, const BodyPlace& place, double mjd,
                                     const GeodeticSite& site);

// The angle between two such directions, degrees.
double topocentric_separation_deg(const TopocentricVector& a, const TopocentricVector& b);

}  // namespace velnor
