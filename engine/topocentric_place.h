#pragma once

#include "engine/ephemeris.h"

namespace velnor {

// Where a body stands seen from a site on the WGS 84 ellipsoid at sea
// level: the body less the site, in the equator of date, km, with the x
// axis on the site's meridian and y to the east (hour angles replace right
// ascensions), so two bodies read at one instant share the frame.
struct TopocentricVector {
    double x, y, z;
    double distance_km() const;
    // The altitude above the geodetic horizon and the azimuth from north
    // through east, degrees, for the site at `latitude_deg`.
    double altitude_deg(double latitude_deg) const;
    double azimuth_deg(double latitude_deg) const;
};

// `place`, read at `mjd` (MJD, UT), seen from the site at `latitude_deg`
// (north positive) and `longitude_deg` (WEST positive).
TopocentricVector topocentric_vector(const Ephemeris& ephemeris, const BodyPlace& place, double mjd,
                                     double latitude_deg, double longitude_deg);

// The angle between two such directions, degrees.
double topocentric_separation_deg(const TopocentricVector& a, const TopocentricVector& b);

}  // namespace velnor
