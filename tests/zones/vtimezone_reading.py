"""A calendar's VTIMEZONE read as RFC 5545 reads it, for the zone checks:
each STANDARD or DAYLIGHT sub-component's onsets are its DTSTART, its
RDATEs and its RRULE's (dateutil.rrule), all clock times of its
TZOFFSETFROM; before the first onset that one's TZOFFSETFROM holds. The
components come from python3-icalendar."""
import bisect
import datetime as dt

import dateutil.rrule
import icalendar

EPOCH = dt.datetime(1970, 1, 1)
# Recurrences are expanded through the tool's last year.
LAST_CLOCK = dt.datetime(3001, 1, 2)


def seconds(delta):
    return int(delta.total_seconds())


def onsets(vtimezone):
    """[(instant, offset from, offset to)] of `vtimezone`, in time order,
    instants in Unix seconds and offsets in seconds."""
    found = []
    for part in vtimezone.subcomponents:
        offset_from = seconds(part["TZOFFSETFROM"].td)
        offset_to = seconds(part["TZOFFSETTO"].td)
        start = part["DTSTART"].dt
        clocks = [start]
        rdates = part.get("RDATE", [])
        for rdate in rdates if isinstance(rdates, list) else [rdates]:
            clocks += [leaf.dt for leaf in rdate.dts]
        if "RRULE" in part:
            recurrence = icalendar.vRecur(part["RRULE"])
            if "UNTIL" in recurrence:
                # UNTIL is in UTC; the onsets are clock times of TZOFFSETFROM.
                until = recurrence["UNTIL"][0]
                if isinstance(until, dt.datetime) and until.tzinfo is not None:
                    until = until.astimezone(dt.timezone.utc).replace(tzinfo=None) + part["TZOFFSETFROM"].td
                recurrence["UNTIL"] = [until]
            rule = dateutil.rrule.rrulestr(recurrence.to_ical().decode(), dtstart=start)
            clocks += list(rule.between(start, LAST_CLOCK, inc=True))
        found += [(seconds(clock - EPOCH) - offset_from, offset_from, offset_to) for clock in set(clocks)]
    return sorted(found)


class Clock:
    """The offsets a VTIMEZONE puts in force."""

    def __init__(self, vtimezone):
        self.onsets = onsets(vtimezone)
        self.instants = [instant for instant, _, _ in self.onsets]

    def offset_at(self, instant):
        at = bisect.bisect_right(self.instants, instant)
        return self.onsets[0][1] if at == 0 else self.onsets[at - 1][2]

    def instant_of(self, clock):
        """The instant of the naive clock time `clock` (a datetime) as RFC
        5545 reads it: the first instant showing it; in a gap, the clock
        time on the offset in force before the gap. Unix seconds; None
        when no offset of the zone gives it."""
        local = seconds(clock - EPOCH)
        offsets = {self.onsets[0][1]} | {to for _, _, to in self.onsets}
        showing = [local - offset for offset in offsets if self.offset_at(local - offset) == offset]
        if showing:
            return min(showing)
        for instant, offset_from, offset_to in self.onsets:
            if instant + offset_from <= local < instant + offset_to:
                return local - offset_from
        return None
