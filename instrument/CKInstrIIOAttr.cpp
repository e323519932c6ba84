/*
 * Turns each typed channel or debug attribute write into one libiio call. The result passes
 * through the link, and a negative result throws a CKError naming the attribute. WriteChannel
 * holds the shared path: check the device, find the channel by name and direction, run the type's
 * write lambda, and on failure check whether the attribute is listed. That check tells a libiio
 * refusal from the board's answer.
 */
#include "instrument/CKInstrIIOAttr.h"

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "instrument/CKInstrIIOLink.h"

#include <iio.h>
#include <string>

namespace {

// "Error writing IIO attribute "<what>"." with the line that says where,
// what was written and why it failed.
[[noreturn]] void Refused(const std::string& what, const std::string& detail)
{
    CKError e(CKCFormat::Format("Error writing IIO attribute \"%s\".", what.c_str()).c_str());
    e.AddMessageLine(detail);
    throw e;
}

std::string DeviceName(const iio_device* dev)
{
    const char* name = iio_device_get_name(dev);
    // A device without a name is reported by its id.
    return name ? name : iio_device_get_id(dev);
}

// libiio refuses to send a write of an attribute that the board's
// description does not list; any other failure is the board's answer, or the
// lack of one.
std::string WriteCause(long long result, bool listed)
{
    return listed ? CKInstrIIOLink::Cause(result) : "the board does not list this attribute";
}

std::string WriteFailure(const iio_device* dev, const std::string& value, const std::string& cause)
{
    return "Device " + DeviceName(dev) + ", value " + value + ": " + cause + ".";
}

template <typename WriteFn>
void WriteChannel(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output, const char* attr,
                  const std::string& value, WriteFn write)
{
    // Until the channel is found, messages use the requested channel name. A refused write names
    // the channel by its id instead.
    const std::string what = CKCFormat::Format("%s %s", channel, attr);
    if (!dev)
        Refused(what, "No device was found for it.");
    iio_channel* ch = iio_device_find_channel(dev, channel, output);
    if (!ch)
        Refused(what, "Device " + DeviceName(dev) + " has no " + (output ? "output" : "input") + " channel "
                          + channel + ".");
    // Note sees the result before it is tested, so a failed write still updates the link's step
    // for the next request.
    const long long result = link.Note(write(ch));
    if (result < 0)
        Refused(CKCFormat::Format("%s %s", iio_channel_get_id(ch), attr),
                WriteFailure(dev, value, WriteCause(result, iio_channel_find_attr(ch, attr) != nullptr)));
}

} // namespace

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, long long value)
{
    WriteChannel(link, dev, channel, output, attr, std::to_string(value),
                 [&](iio_channel* ch) { return iio_channel_attr_write_longlong(ch, attr, value); });
}

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, double value)
{
    // As libiio writes it.
    WriteChannel(link, dev, channel, output, attr, CKCFormat::Format("%f", value),
                 [&](iio_channel* ch) { return iio_channel_attr_write_double(ch, attr, value); });
}

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, bool value)
{
    WriteChannel(link, dev, channel, output, attr, value ? "1" : "0",
                 [&](iio_channel* ch) { return iio_channel_attr_write_bool(ch, attr, value); });
}

void CKInstrIIOAttr::Write(CKInstrIIOLink& link, iio_device* dev, const char* channel, bool output,
                           const char* attr, const char* value)
{
    WriteChannel(link, dev, channel, output, attr, value,
                 [&](iio_channel* ch) { return static_cast<int>(iio_channel_attr_write(ch, attr, value)); });
}

void CKInstrIIOAttr::WriteDebug(CKInstrIIOLink& link, iio_device* dev, const char* attr, bool value)
{
    if (!dev)
        Refused(attr, "No device was found for it.");
    // Debug attributes belong to the device, so there is no channel lookup, and the message names
    // only the attribute.
    const long long result = link.Note(iio_device_debug_attr_write_bool(dev, attr, value));
    if (result < 0)
        Refused(attr, WriteFailure(dev, value ? "1" : "0", WriteCause(result, iio_device_find_debug_attr(dev, attr) != nullptr)));
}
