package com.kavendrel.glimmerknot;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;

/**
 * Outcomes waiting for the frame loop. Anything may post, from any thread; only {@link #drain},
 * called by the activity's pump on the frame thread, delivers. An outcome posted while the queue
 * drains waits for a later pump, so a handler that starts a new request never sees its answer
 * inside the same frame.
 */
final class CallbackQueue {
    /** One native callback with its arguments bound. */
    interface Delivery {
        void deliver();
    }

    private static final class Pending {
        final Delivery delivery;
        int pumpsLeft;

        Pending(Delivery delivery, int pumpsLeft) {
            this.delivery = delivery;
            this.pumpsLeft = pumpsLeft;
        }
    }

    private final List<Pending> pending = new ArrayList<>();
    private int delayPumps = 1;
    private int dropped;

    synchronized void post(Delivery delivery) {
        pending.add(new Pending(delivery, delayPumps));
    }

    /** How many pumps an outcome waits: 1 delivers it at the next pump. */
    synchronized void setDelayPumps(int pumps) {
        delayPumps = Math.max(1, pumps);
    }

    synchronized int size() {
        return pending.size();
    }

    /** Outcomes that found no native callback to call (the library was not registered). */
    synchronized int droppedCount() {
        return dropped;
    }

    synchronized void clear() {
        pending.clear();
        delayPumps = 1;
        dropped = 0;
    }

    /** Delivers every outcome that is due, in the order they were posted; returns how many. */
    int drain() {
        List<Delivery> due = takeDue();
        int delivered = 0;
        for (Delivery delivery : due) {
            try {
                delivery.deliver();
                delivered++;
            } catch (UnsatisfiedLinkError | RuntimeException e) {
                // No callback bound, or a broken outcome: the others of this frame still go out.
                synchronized (this) {
                    dropped++;
                }
            }
        }
        return delivered;
    }

    private synchronized List<Delivery> takeDue() {
        List<Delivery> due = new ArrayList<>();
        for (Iterator<Pending> it = pending.iterator(); it.hasNext();) {
            Pending next = it.next();
            if (--next.pumpsLeft <= 0) {
                due.add(next.delivery);
                it.remove();
            }
        }
        return due;
    }
}
