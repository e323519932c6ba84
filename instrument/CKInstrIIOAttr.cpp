#include "instrument/CKInstrIIOAttr.h"

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "instrument/CKInstrIIOLink.h"

#include <cerrno>
#include <iio.h>

namespace {

[[noreturn]] void Refused(const char* what)
{
    throw CKError(CKCFormat::Format("Error writing IIO attribute \"%s\".", what).c_str());
}

template <typename WriteFn>
void WriteChannel(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output, const char* attr,
                  WriteFn write)
{
    iio_channel* ch = dev ? iio_device_find_channel(dev, channel, output) : nullptr;
    const long long result = ch ? link.Note(write(ch)) : -ENODEV;
    if (result < 0) {
        const char* id = ch ? iio_channel_get_id(ch) : channel;
        Refused(CKCFormat::Format("%s %s", id, attr).c_str());
    }
}

} // namespace

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, long long value)
{
    WriteChannel(link, dev, channel, output, attr,
                 [&](iio_channel* ch) { return iio_channel_attr_write_longlong(ch, attr, value); });
}

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, double value)
{
    WriteChannel(link, dev, channel, output, attr,
                 [&](iio_channel* ch) { return iio_channel_attr_write_double(ch, attr, value); });
}

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, bool value)
{
    WriteChannel(link, dev, channel, output, attr,
                 [&](iio_channel* ch) { return iio_channel_attr_write_bool(ch, attr, value); });
}

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, const char* value)
{
    WriteChannel(link, dev, channel, output, attr,
                 [&](iio_channel* ch) { return static_cast<int>(iio_channel_attr_write(ch, attr, value)); });
}

void CKInstrIIOAttr::WriteDebug(CKInstrIIOLink& link, iio_device* dev, const char* attr, bool value)
{
    if (!dev || link.Note(iio_device_debug_attr_write_bool(dev, attr, value)) < 0)
        Refused(attr);
}
