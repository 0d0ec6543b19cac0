#pragma once

// The one callback type through which a module of velnor-table
// (velnor-calendar.so) hands its answers back: a function and the context it writes into, called once per item.
// What `item` points to is said by the function that takes the sink (a
// NUL-terminated UTF-8 string, or a struct of that module's interface);
// it lasts for the call only. Plain C types only.

extern "C" {

typedef struct {
    void (*put)(void* context, const void* item);
    void* context;
} velnor_sink;
}
