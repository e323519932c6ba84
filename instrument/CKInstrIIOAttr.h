#pragma once

class CKInstrIIOLink;
struct iio_channel;
struct iio_device;

// Attribute writes of the IIO driver. A write the board (or libiio) refuses
// throws "Error writing IIO attribute "<channel id> <attribute>"." so that
// the caller never records a setting the board did not take; the next line
// names the device, the value written and the board's answer. A channel that
// the device lacks counts as a refused write. Each write is a request on the
// control connection, whose step the link keeps.
class CKInstrIIOAttr
{
public:
    static void Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output, const char* attr,
                      long long value);
    static void Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output, const char* attr,
                      double value);
    static void Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output, const char* attr,
                      bool value);
    static void Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output, const char* attr,
                      const char* value);
    static void WriteDebug(CKInstrIIOLink& link, iio_device* dev, const char* attr, bool value);
};
