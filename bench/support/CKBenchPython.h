#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CKComplex.h"

typedef struct _object PyObject;

// The numpy/scipy references of the benchmarks run inside the benchmark's
// own process, in one embedded interpreter (the Python of the cross-checks),
// so that our code and the reference are timed by the same clock, call by
// call in turn, and share one allocator. A script (relative to the source
// tree) is run once in its own namespace; the benchmark hands it data and
// settings as numpy arrays and numbers, and takes back the callables it
// defines. Any Python error ends the benchmark with its traceback.
class CKBenchPython
{
public:
    explicit CKBenchPython(const std::string& script);
    ~CKBenchPython();
    CKBenchPython(const CKBenchPython&) = delete;
    CKBenchPython& operator=(const CKBenchPython&) = delete;

    // Runs the script; set the values it reads at load time first.
    void Load();
    // A numpy complex64 / float32 array of a copy of the data.
    void SetArray(const char* name, const CKComplex* data, std::int64_t n);
    void SetArray(const char* name, const float* data, std::int64_t n);
    void SetValue(const char* name, double value);
    void SetString(const char* name, const std::string& value);

    // One Python callable without arguments, the value of an expression in
    // the script's namespace.
    class Function
    {
    public:
        Function(PyObject* callable);
        Function(const Function& other);
        Function& operator=(const Function&) = delete;
        ~Function();
        // Calls it and drops the result.
        void operator()() const;
        // The output to compare with ours: the result of its attribute
        // 'output' (a callable) when it has one, else its own result; a
        // contiguous float32 or complex64 numpy array, returned as floats
        // (complex values as re, im pairs).
        std::vector<float> Result() const;

    private:
        PyObject* callable;
    };
    Function Get(const std::string& expression);

private:
    void SetBytes(const char* name, const void* data, std::int64_t bytes, const char* dtype);
    std::string path;
    PyObject* globals = nullptr;
};
