/* kiv.h - the interface between compiled module code and the simulation
 * kernel libkelvengine.
 *
 * Module code reaches the kernel only through the operations declared here
 * and through the records that the kernel lays out in each module instance's
 * instance record. Every four-state value is an array of word pairs, least
 * significant pair first; bits above a value's width are 0 in both words.
 *
 * Fields marked "kernel" belong to the kernel: module code never reads or
 * writes them.
 */
#ifndef KIV_H
#define KIV_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(KIV_BUILDING_KERNEL)
#    define KIV_API __declspec(dllexport)
#  else
#    define KIV_API __declspec(dllimport)
#  endif
#else
#  define KIV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One 32-bit slice of a four-state value: 0 = (0,0), 1 = (1,0), z = (0,1),
 * x = (1,1). */
typedef struct kiv_pair {
    uint32_t value;
    uint32_t unknown;
} kiv_pair;

/* Storage of one module instance, laid out by the kernel from the module's
 * design data. Module code finds its records at the offsets of the module's
 * generated layout header. */
typedef struct kiv_instance kiv_instance;

/* Descriptors of an array variable; module code only hands them on to the
 * array operations. */
typedef struct kiv_array_desc kiv_array_desc;
typedef struct kiv_elem_desc kiv_elem_desc;

/* Variable record: one per variable or net. */
typedef struct kiv_var {
    kiv_pair* value;                /* current value; fetch it afresh in every statement */
    const kiv_array_desc* array;    /* arrays only, else null */
    const kiv_elem_desc* element;   /* arrays only, else null */
    struct kiv_signal* signal;      /* kernel */
} kiv_var;

/* Event record: one per event control and per continuous assignment.
 * Writing 1 into `armed` arms it; the kernel clears it when it fires. */
typedef struct kiv_event {
    uint32_t armed;
    uint32_t reserved;              /* kernel */
} kiv_event;

/* Driver record: one per continuous assignment. `buffer->value` is the
 * driver's value buffer, which the assignment fills before
 * kiv_driver_vfirst_trans. */
typedef struct kiv_driver {
    kiv_var* buffer;
    struct kiv_net_driver* impl;    /* kernel */
} kiv_driver;

struct kiv_invocation;

/* Process block: one per process, in the order of the module's process
 * table. Resume point 0 means the process has not run yet. */
typedef struct kiv_process_block {
    struct kiv_invocation* current; /* task invocation being called; set by the kernel */
    uint32_t resume;
    uint32_t reserved;              /* kernel */
    kiv_event* wait;                /* event record waited on */
    struct kiv_process* impl;       /* kernel */
} kiv_process_block;

typedef void (*kiv_process_fn)(kiv_instance* inst);
typedef int32_t (*kiv_task_fn)(kiv_instance* inst, struct kiv_invocation* inv);

/* Task descriptor: leads to the task's slot in the module's task table. */
typedef struct kiv_task_desc {
    const kiv_task_fn* slot;
} kiv_task_desc;

/* Task scope: a task's static record in the instance record. */
typedef struct kiv_task_scope {
    struct kiv_task* impl;          /* kernel */
} kiv_task_scope;

/* Wait point: one per event control of a task, armed by kiv_wp_set_status. */
typedef struct kiv_wait_point {
    uint32_t armed;                 /* kernel */
    uint32_t index;                 /* kernel */
    struct kiv_invocation* invocation;  /* kernel */
    struct kiv_wait_point* next;    /* kernel */
} kiv_wait_point;

/* Invocation: the kernel's record of one running task call. */
typedef struct kiv_invocation {
    uint32_t resume;                /* 0 when created; then the task function's own */
    kiv_process_block* process;     /* the process the call runs for */
    struct kiv_invocation* nested;  /* invocation of the task this task is calling */
    const kiv_task_desc* task;
    kiv_wait_point* wait_points;    /* one per event control of the task, in source order */
} kiv_invocation;

/* Argument kinds of display statements and formatting into a register. */
enum { KIV_ARG_VECTOR = 118, KIV_ARG_INTEGER = 119 };

/* Start-up and registration. */
KIV_API int  kiv_init_design(int argc, char** argv);
KIV_API void kiv_register_info(void* info);
KIV_API void kiv_register_min_prec_unit(int exponent);
KIV_API void kiv_register_didat(const char* name, const char* path);
KIV_API void kiv_register_executes(const kiv_process_fn* table);
KIV_API void kiv_register_subprogram_executes(const kiv_task_fn* table);
KIV_API void kiv_register_tops(const char* name);
KIV_API int  kiv_run_simulation(int argc, char** argv);

/* Process control and time. */
KIV_API int kiv_set_current_line(int line, const char* path);
KIV_API int kiv_process_wait(kiv_process_block* process, uint64_t delay);

/* Values, arithmetic and arrays. */
KIV_API void kiv_vlogvar_assign_value(kiv_var* var, const kiv_pair* value, int zero,
                                      int offset, int count);
KIV_API void kiv_vlogvar_wait_assign_value(kiv_var* var, const kiv_pair* value, int zero,
                                           int offset, int count, int64_t delay);
KIV_API void kiv_vlog_generic_convert_array_indices(kiv_pair* high, kiv_pair* low,
                                                    const kiv_elem_desc* element,
                                                    const kiv_array_desc* array, int dims,
                                                    int one, const kiv_pair* index,
                                                    int index_width, int index_kind);
KIV_API void kiv_vlog_generic_get_array_select_value(kiv_pair* result, int element_width,
                                                     const kiv_pair* array_value,
                                                     const kiv_elem_desc* element,
                                                     const kiv_array_desc* array, int dims,
                                                     int one, const kiv_pair* index,
                                                     int index_width, int index_kind);
KIV_API void kiv_vlog_get_indexed_partselect(kiv_pair* result, int result_width,
                                             const kiv_pair* source,
                                             const kiv_elem_desc* source_element, int two,
                                             const kiv_pair* base, int base_width,
                                             int base_kind, const kiv_pair* width,
                                             int width_width, int width_kind,
                                             int ascending);
KIV_API void kiv_vlog_signed_add(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                 const kiv_pair* b, int bw);
KIV_API void kiv_vlog_signed_minus(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                   const kiv_pair* b, int bw);
KIV_API void kiv_vlog_signed_multiply(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                      const kiv_pair* b, int bw);
KIV_API void kiv_vlog_unsigned_minus(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                     const kiv_pair* b, int bw);
KIV_API void kiv_vlog_signed_less(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                  const kiv_pair* b, int bw);
KIV_API void kiv_vlog_signed_equal(kiv_pair* r, int rw, const kiv_pair* a, int aw,
                                   const kiv_pair* b, int bw);
KIV_API int  kiv_vlog_signed_case_compare(const kiv_pair* a, int aw, const kiv_pair* b,
                                          int bw);
/* (result, width, width, part count, then value and width of each part, the
 * most significant part first) */
KIV_API kiv_pair* kiv_vlogtype_concat(kiv_pair* result, int width, int width_again,
                                      int parts, ...);

/* Nets and drivers. */
KIV_API int kiv_driver_vfirst_trans(kiv_driver* driver, int low, int high);

/* Tasks. Positions (end point, jump state) are resume-point numbers. */
KIV_API kiv_invocation* kiv_create_subprogram_invocation(kiv_process_block* process, int zero,
                                                         kiv_instance* inst,
                                                         kiv_task_scope* scope, int zero_again,
                                                         kiv_invocation* caller);
KIV_API void kiv_vlog_subprogram_pushinvocation(kiv_task_scope* scope, kiv_invocation* inv);
KIV_API void kiv_vlog_subprogram_popinvocation(kiv_task_scope* scope);
KIV_API void kiv_delete_subprogram_invocation(kiv_task_scope* scope, kiv_invocation* inv,
                                              kiv_instance* inst, kiv_process_block* process,
                                              kiv_invocation* caller);
KIV_API int kiv_vlog_subprograminvocation_setJumpstate(kiv_invocation* inv,
                                                       kiv_process_block* process,
                                                       uint32_t position);
KIV_API int kiv_vlog_subprogram_setdisablestate(kiv_task_scope* scope, uint32_t end_point);
KIV_API int kiv_vlog_dispose_subprogram_invocation(kiv_invocation* inv);
KIV_API void kiv_wp_set_status(kiv_wait_point* wait_point, int status);

/* Formatted output. Variadic arguments: for each argument its kind
 * (KIV_ARG_VECTOR or KIV_ARG_INTEGER), a const kiv_pair* value and an int
 * width. `count` is the number of arguments plus 1 (the format). */
KIV_API void kiv_vlogfile_write(int one, int zero, int zero_again, const char* format,
                                int count, kiv_task_scope* scope, ...);
KIV_API kiv_pair* kiv_vlogfile_sformat_isreg(kiv_pair* result, int result_width,
                                             const char* format, int zero, int zero_again,
                                             int count, kiv_instance* inst, ...);

/* End of simulation. */
KIV_API int kiv_vlog_finish(int level);

#ifdef __cplusplus
} /* extern "C" */

#include <cstddef>

/* Place of a record in an instance record; the generated layout headers
 * define one per design-data item. */
template <class Record>
struct kiv_at {
    std::size_t offset;
};

template <class Record>
inline Record* kiv_rec(kiv_instance* inst, kiv_at<Record> at)
{
    return reinterpret_cast<Record*>(reinterpret_cast<unsigned char*>(inst) + at.offset);
}
#endif

#endif /* KIV_H */
