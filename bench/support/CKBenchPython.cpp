/*
 * Runs numpy references inside this process through one embedded Python interpreter. The
 * constructor starts the interpreter once and makes a fresh namespace with numpy bound as _np.
 * Values set in that namespace are read by the script when Load runs it, and Get takes back the
 * callables it defines. Any Python error prints its traceback and ends the process with status 2.
 */
#include "bench/support/CKBenchPython.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Prints any pending Python exception first, since PyErr_Print reports and clears it, then exits,
// so callers need no error path.
[[noreturn]] void Fail(const std::string& what)
{
    if (PyErr_Occurred())
        PyErr_Print();
    std::fprintf(stderr, "Python reference failed: %s\n", what.c_str());
    std::exit(2);
}

// Starts the interpreter once, as the cross-checks' Python would run: its
// own standard library and packages, no environment variables of another
// Python on the path.
void StartInterpreter()
{
    if (Py_IsInitialized())
        return;
    PyConfig config;
    // The isolated configuration ignores PYTHON* environment variables and the user site
    // directory; the program name comes from VH_PYTHON.
    PyConfig_InitIsolatedConfig(&config);
    PyStatus status = PyConfig_SetBytesString(&config, &config.program_name, VH_PYTHON);
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    // The configuration is cleared before the status is checked; err_msg may be null, hence the
    // fallback text.
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status))
        Fail(status.err_msg ? status.err_msg : "start-up");
}

} // namespace

CKBenchPython::CKBenchPython(const std::string& script)
    : path(std::string(VH_SOURCE_DIR) + "/" + script)
{
    StartInterpreter();
    // The dictionary is an owned reference, released by the destructor; it serves as both globals
    // and locals, so every name the script defines stays visible to later calls.
    globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    // The _np name is needed by the statements SetBytes builds.
    PyObject* done = PyRun_String("import numpy as _np", Py_file_input, globals, globals);
    if (!done)
        Fail("import numpy");
    Py_DECREF(done);
}

CKBenchPython::~CKBenchPython()
{
    Py_XDECREF(globals);
}

void CKBenchPython::Load()
{
    std::ifstream file(path);
    if (!file)
        Fail("cannot read " + path);
    std::stringstream source;
    source << file.rdbuf();
    // The path is passed as the file name so that tracebacks point into the script.
    PyObject* code = Py_CompileString(source.str().c_str(), path.c_str(), Py_file_input);
    if (!code)
        Fail(path);
    PyObject* done = PyEval_EvalCode(code, globals, globals);
    Py_DECREF(code);
    if (!done)
        Fail(path);
    Py_DECREF(done);
}

void CKBenchPython::SetBytes(const char* name, const void* data, std::int64_t bytes, const char* dtype)
{
    // The bytes object copies the data. numpy's frombuffer over it is read-only, so .copy() gives
    // a writable array, and _raw is then deleted from the namespace. For example, 3 floats become
    // 12 bytes and then a float32 array of 3.
    PyObject* raw = PyBytes_FromStringAndSize(static_cast<const char*>(data), static_cast<Py_ssize_t>(bytes));
    if (!raw || PyDict_SetItemString(globals, "_raw", raw) != 0)
        Fail(name);
    // The dictionary holds its own reference, so ours is dropped.
    Py_DECREF(raw);
    const std::string statement
        = std::string(name) + " = _np.frombuffer(_raw, dtype=_np." + dtype + ").copy()\ndel _raw\n";
    PyObject* done = PyRun_String(statement.c_str(), Py_file_input, globals, globals);
    if (!done)
        Fail(name);
    Py_DECREF(done);
}

void CKBenchPython::SetArray(const char* name, const CKComplex* data, std::int64_t n)
{
    SetBytes(name, data, n * static_cast<std::int64_t>(sizeof(CKComplex)), "complex64");
}

void CKBenchPython::SetArray(const char* name, const float* data, std::int64_t n)
{
    SetBytes(name, data, n * static_cast<std::int64_t>(sizeof(float)), "float32");
}

void CKBenchPython::SetValue(const char* name, double value)
{
    PyObject* number = PyFloat_FromDouble(value);
    if (!number || PyDict_SetItemString(globals, name, number) != 0)
        Fail(name);
    Py_DECREF(number);
}

void CKBenchPython::SetString(const char* name, const std::string& value)
{
    PyObject* text = PyUnicode_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
    if (!text || PyDict_SetItemString(globals, name, text) != 0)
        Fail(name);
    Py_DECREF(text);
}

CKBenchPython::Function CKBenchPython::Get(const std::string& expression)
{
    // Eval mode accepts only an expression, not statements.
    PyObject* callable = PyRun_String(expression.c_str(), Py_eval_input, globals, globals);
    if (!callable || !PyCallable_Check(callable))
        Fail(expression);
    Function function(callable);
    // Function took its own reference in its constructor, so the one from the evaluation is
    // released.
    Py_DECREF(callable);
    return function;
}

CKBenchPython::Function::Function(PyObject* newCallable)
    : callable(newCallable)
{
    Py_INCREF(callable);
}

CKBenchPython::Function::Function(const Function& other)
    : callable(other.callable)
{
    Py_INCREF(callable);
}

CKBenchPython::Function::~Function()
{
    Py_DECREF(callable);
}

void CKBenchPython::Function::operator()() const
{
    PyObject* result = PyObject_CallNoArgs(callable);
    if (!result)
        Fail("call");
    Py_DECREF(result);
}

std::vector<float> CKBenchPython::Function::Result() const
{
    // The Py_INCREF in the else branch makes both branches own one reference, which Py_XDECREF
    // below releases.
    PyObject* output = PyObject_HasAttrString(callable, "output") ? PyObject_GetAttrString(callable, "output")
                                                                  : (Py_INCREF(callable), callable);
    PyObject* result = output ? PyObject_CallNoArgs(output) : nullptr;
    Py_XDECREF(output);
    if (!result)
        Fail("call");
    Py_buffer view;
    if (PyObject_GetBuffer(result, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0)
        Fail("the result is not a contiguous array");
    // A buffer without a format string means unsigned bytes ("B"), which is then rejected.
    const std::string format = view.format ? view.format : "B";
    if (format != "f" && format != "Zf" && format != "<f" && format != "<Zf") {
        PyBuffer_Release(&view);
        Py_DECREF(result);
        Fail("the result is " + format + ", not float32 or complex64");
    }
    // The element count comes from the byte length, so 5 complex64 values (40 bytes) give 10
    // floats as re, im pairs.
    std::vector<float> values(static_cast<std::size_t>(view.len) / sizeof(float));
    std::memcpy(values.data(), view.buf, static_cast<std::size_t>(view.len));
    PyBuffer_Release(&view);
    Py_DECREF(result);
    return values;
}
